// The debugger window's controls, in layouts and the system font; the lists
// in the system's fixed-pitch font, sized to the lines they show.
#include <QButtonGroup>
#include <QCheckBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include "frontend/debugger_window.h"
#include "frontend/upper_case_edit.h"

namespace zan {

namespace {

QString name(const char* text) { return QString::fromLatin1(text); }

// The box has no title and no layout yet. buildControls() must give each group a layout, because
// its last loop calls box->layout() on all five without testing for null.
QGroupBox* group(const char* objectName, QWidget* parent) {
    auto* box = new QGroupBox(parent);
    box->setObjectName(name(objectName));
    box->setAlignment(Qt::AlignHCenter);
    return box;
}

// An edit box as wide as `digits` hexadecimal digits.
QLineEdit* hexBox(const char* objectName, int digits, QWidget* parent) {
    auto* box = new UpperCaseEdit(parent);
    box->setObjectName(name(objectName));
    const QFontMetrics metrics(box->font());
    // One digit more than asked, plus 12 pixels for the frame and margins: a 4-digit box is five
    // "D" wide plus 12. This sets the width alone; it does not limit how much can be typed.
    box->setFixedWidth(metrics.horizontalAdvance(QString(digits + 1, QLatin1Char('D'))) + 12);
    return box;
}

QPushButton* button(const char* objectName, QWidget* parent) {
    auto* b = new QPushButton(parent);
    b->setObjectName(name(objectName));
    // Push buttons in a dialog are auto-default, so Enter typed in an edit box could click one of
    // them.
    b->setAutoDefault(false);
    return b;
}

QLabel* label(const char* objectName, QWidget* parent, Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter) {
    auto* l = new QLabel(parent);
    l->setObjectName(name(objectName));
    l->setAlignment(alignment);
    return l;
}

// The lists' fixed-pitch font, at the size of the window's own.
QFont fixedFont(const QFont& windowFont) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    // pointSizeF() is -1 for a font whose size was set in pixels; the system font then keeps its
    // own size.
    if (windowFont.pointSizeF() > 0) font.setPointSizeF(windowFont.pointSizeF());
    return font;
}

// A list that shows `columns` characters across and `rows` lines; with
// `scrolls` a vertical scroll bar beside them.
QListWidget* list(const char* objectName, int columns, int rows, bool scrolls, QWidget* parent) {
    auto* l = new QListWidget(parent);
    l->setObjectName(name(objectName));
    // The font must be set before anything is measured: both the row height and the width below
    // come from it.
    l->setFont(fixedFont(parent->font()));
    l->setSelectionMode(QAbstractItemView::ExtendedSelection);
    l->setUniformItemSizes(true);
    l->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // A line longer than `columns` runs past the right edge with no bar to reach it by, so the
    // column counts passed in must cover the longest line expected.
    l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The height of one line as the list draws it.
    l->addItem(QStringLiteral("0"));
    // sizeHintForRow() gives -1 for an empty list, hence the temporary item above. The font's
    // height is the lower bound, should the style report less.
    const int row = std::max(l->sizeHintForRow(0), QFontMetrics(l->font()).height());
    l->clear();
    const int frame = 2 * l->frameWidth();
    const int bar = scrolls ? l->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, l) : 0;
    const QFontMetrics metrics(l->font());
    // The font is fixed-pitch, so the width of "0" stands for every character. With 7-pixel
    // digits, a 1-pixel frame and a 15-pixel bar, 44 columns give 308 + 2 + 15 + 8 = 333 pixels;
    // ten rows of 14 pixels give 140 + 2 = 142.
    l->setFixedSize(metrics.horizontalAdvance(QString(columns, QLatin1Char('0'))) + frame + bar + 8,
                    rows * row + frame);
    return l;
}

}  // namespace

// Builds the window from top to bottom: each section creates its group, then the controls as
// children of that group, then the layouts that place them, and the window's own layout comes
// last. Widgets are told apart by object name, and most get no text here. It must run once per
// window: Qt refuses a second layout on the same widget, and the first set of controls would stay
// behind.
void DebuggerWindow::buildControls() {
    // --- Registers ------------------------------------------------------------
    registersGroup_ = group("registersGroup", this);
    pc_ = hexBox("pc", 4, registersGroup_);
    a_ = hexBox("a", 2, registersGroup_);
    b_ = hexBox("b", 2, registersGroup_);
    x_ = hexBox("x", 4, registersGroup_);
    s_ = hexBox("s", 4, registersGroup_);
    cc_ = hexBox("cc", 2, registersGroup_);
    flags_ = new QLineEdit(registersGroup_);
    flags_->setObjectName(name("flags"));
    flags_->setReadOnly(true);
    flags_->setFrame(false);
    // Read-only, frameless and out of the Tab order, the box behaves as a display of the flags and
    // not as an entry.
    flags_->setFocusPolicy(Qt::NoFocus);
    // Six digits with spaces between them, one under each letter of "H I N Z V C", plus 16 pixels
    // for the margins.
    flags_->setFixedWidth(QFontMetrics(flags_->font()).horizontalAdvance(QStringLiteral("0 0 0 0 0 0")) + 16);
    confirmChange_ = button("confirmChange", registersGroup_);
    cancelChange_ = button("cancelChange", registersGroup_);

    auto* registerRow = new QHBoxLayout;
    // Only the first entry names std::pair: it fixes the element type of the list, and the bare
    // braces after it are converted to that type.
    for (const auto& [text, box] : {std::pair{"PC", pc_}, {"A", a_}, {"B", b_}, {"X", x_}, {"S", s_}}) {
        auto* l = new QLabel(name(text), registersGroup_);
        l->setBuddy(box);
        registerRow->addWidget(l);
        registerRow->addWidget(box);
        registerRow->addSpacing(6);
    }
    // The stretch takes the spare width, so the boxes stay together at the left.
    registerRow->addStretch();
    auto* flagsRow = new QHBoxLayout;
    flagsRow->addWidget(new QLabel(QStringLiteral("CC"), registersGroup_));
    flagsRow->addWidget(cc_);
    flagsRow->addSpacing(18);
    flagsRow->addWidget(new QLabel(QStringLiteral("CC flags : H I N Z V C"), registersGroup_));
    flagsRow->addWidget(flags_);
    flagsRow->addStretch();
    registerRow->setSpacing(4);
    flagsRow->setSpacing(4);
    auto* registerBoxes = new QVBoxLayout;
    registerBoxes->addLayout(registerRow);
    registerBoxes->addLayout(flagsRow);
    auto* registerButtons = new QVBoxLayout;
    registerButtons->addWidget(confirmChange_);
    registerButtons->addWidget(cancelChange_);
    auto* registersLayout = new QHBoxLayout(registersGroup_);
    // The stretch of 1 gives the extra width to the boxes; the two buttons keep the width their
    // texts need.
    registersLayout->addLayout(registerBoxes, 1);
    registersLayout->addLayout(registerButtons);

    // --- Ports and the instructions at PC -------------------------------------
    // A port line: the address, 16 bytes and their characters.
    constexpr int kDumpColumns = 6 + 16 * 3 + 3 + 16;
    portsGroup_ = group("portsGroup", this);
    // 6 + 48 + 3 + 16 makes 73 columns, the same as the memory dump further down, so both show
    // lines of one format. Two rows show 32 bytes, and with no scroll bar a third line would be
    // out of sight.
    ports_ = list("ports", kDumpColumns, 2, false, portsGroup_);
    auto* portsLayout = new QVBoxLayout(portsGroup_);
    portsLayout->addWidget(ports_, 0, Qt::AlignHCenter);

    // An instruction line, with room for the labels of its operand and its address.
    constexpr int kInstructionColumns = 44;
    pcListingGroup_ = group("pcListingGroup", this);
    pcListing_ = list("pcListing", kInstructionColumns, 10, true, pcListingGroup_);
    auto* pcLayout = new QVBoxLayout(pcListingGroup_);
    pcLayout->addWidget(pcListing_);

    // --- Execution -------------------------------------------------------------
    executionGroup_ = group("executionGroup", this);
    breakTypeLabel_ = label("breakTypeLabel", executionGroup_, Qt::AlignCenter);
    execCheck_ = new QCheckBox(QStringLiteral("Exec"), executionGroup_);
    execCheck_->setObjectName(name("execCheck"));
    readCheck_ = new QCheckBox(QStringLiteral("Read"), executionGroup_);
    readCheck_->setObjectName(name("readCheck"));
    writeCheck_ = new QCheckBox(QStringLiteral("Write"), executionGroup_);
    writeCheck_->setObjectName(name("writeCheck"));
    breakAddressLabel_ = label("breakAddressLabel", executionGroup_);
    // Wide enough for a label.
    breakAddress_ = hexBox("breakAddress", 10, executionGroup_);
    breakAddressLabel_->setBuddy(breakAddress_);
    // A button group is not a widget and draws nothing. It keeps the radio buttons exclusive and
    // maps each to a number; the window owns it as its parent.
    breakTypes_ = new QButtonGroup(this);
    auto radio = [this](const char* objectName, BreakType type) {
        auto* r = new QRadioButton(executionGroup_);
        r->setObjectName(name(objectName));
        // The id is the enumeration's own value, so the group's checkedId() can be cast back to a
        // BreakType. No button is checked here, and checkedId() is -1 until one is.
        breakTypes_->addButton(r, static_cast<int>(type));
        return r;
    };
    go_ = radio("go", BreakType::Go);
    nextStep_ = radio("nextStep", BreakType::NextStep);
    stepOver_ = radio("stepOver", BreakType::StepOver);
    exec_ = button("exec", executionGroup_);
    stop_ = button("stop", executionGroup_);

    auto* at = new QHBoxLayout;
    at->addWidget(breakAddressLabel_);
    at->addWidget(breakAddress_);
    at->addStretch();
    auto* conditions = new QVBoxLayout;
    conditions->addWidget(breakTypeLabel_);
    conditions->addLayout(at);
    auto* checks = new QVBoxLayout;
    checks->addWidget(execCheck_);
    checks->addWidget(readCheck_);
    checks->addWidget(writeCheck_);
    auto* radios = new QVBoxLayout;
    radios->addWidget(go_);
    radios->addWidget(nextStep_);
    radios->addWidget(stepOver_);
    auto* runButtons = new QVBoxLayout;
    runButtons->addStretch();
    runButtons->addWidget(exec_);
    runButtons->addWidget(stop_);
    auto* executionLayout = new QGridLayout(executionGroup_);
    executionLayout->addLayout(conditions, 0, 0);
    executionLayout->addLayout(checks, 0, 1);
    executionLayout->addLayout(radios, 1, 0);
    executionLayout->addLayout(runButtons, 1, 1);
    // Row 2 is empty and takes all the spare height. Without it the two rows above would spread
    // out to match the ten-line listing beside them.
    executionLayout->setRowStretch(2, 1);

    auto* middle = new QHBoxLayout;
    middle->addWidget(pcListingGroup_);
    // The listing has a fixed size, so the execution group takes the rest of the row's width.
    middle->addWidget(executionGroup_, 1);

    // --- Memory ------------------------------------------------------------------
    memoryGroup_ = group("memoryGroup", this);
    // As many columns as the listing at PC, so that an instruction line fits both lists alike.
    disassembly_ = list("disassembly", kInstructionColumns, 8, true, memoryGroup_);
    dumpAddressLabel_ = label("dumpAddressLabel", memoryGroup_);
    dumpAddress_ = hexBox("dumpAddress", 10, memoryGroup_);
    dumpAddressLabel_->setBuddy(dumpAddress_);
    valueLabel_ = label("valueLabel", memoryGroup_);
    value_ = hexBox("value", 2, memoryGroup_);
    valueLabel_->setBuddy(value_);
    refresh_ = button("refresh", memoryGroup_);
    modify_ = button("modify", memoryGroup_);
    loadBinary_ = button("loadBinary", memoryGroup_);
    dump_ = list("dump", kDumpColumns, 7, true, memoryGroup_);

    auto* patch = new QGridLayout;
    patch->addWidget(dumpAddressLabel_, 0, 0);
    // A box of fixed width would be centred in a wider cell; AlignLeft keeps it next to its label.
    patch->addWidget(dumpAddress_, 0, 1, Qt::AlignLeft);
    patch->addWidget(refresh_, 0, 2);
    patch->addWidget(valueLabel_, 1, 0);
    patch->addWidget(value_, 1, 1, Qt::AlignLeft);
    patch->addWidget(modify_, 1, 2);
    // Spans the three columns of the grid, under the address and value lines.
    patch->addWidget(loadBinary_, 2, 0, 1, 3);
    patch->setRowStretch(3, 1);
    auto* memoryTop = new QHBoxLayout;
    memoryTop->addWidget(disassembly_);
    memoryTop->addLayout(patch, 1);
    auto* memoryLayout = new QVBoxLayout(memoryGroup_);
    memoryLayout->addLayout(memoryTop);
    memoryLayout->addWidget(dump_, 0, Qt::AlignHCenter);

    copyHint_ = label("copyHint", this, Qt::AlignCenter);

    // --- Tools: step out, run to cursor, the trace, the two tool windows ------
    stepOut_ = button("stepOut", this);
    runToCursor_ = button("runToCursor", this);
    traceCheck_ = new QCheckBox(this);
    traceCheck_->setObjectName(name("traceCheck"));
    saveTrace_ = button("saveTrace", this);
    breakpointsButton_ = button("breakpoints", this);
    watchButton_ = button("memoryWatch", this);
    auto* tools = new QHBoxLayout;
    // The type is spelled out because the entries are buttons and a check box: no common type
    // could be deduced from them.
    for (QWidget* w : std::initializer_list<QWidget*>{stepOut_, runToCursor_, traceCheck_, saveTrace_,
                                                       breakpointsButton_, watchButton_})
        tools->addWidget(w);
    tools->addStretch();
    stopReason_ = label("stopReason", this, Qt::AlignLeft | Qt::AlignVCenter);
    // The last instructions, shown while tracing.
    traceList_ = list("traceList", kInstructionColumns + 40, 6, true, this);
    // A hidden widget takes no room in a layout. As the window is held to its layout's size, it
    // grows when this list is shown and shrinks again when it is hidden.
    traceList_->setVisible(false);

    // Mouse events of an item view arrive at its viewport, not at the list itself, so the filter
    // has to be installed there. The ports and the trace are left out of it.
    for (QListWidget* l : {pcListing_, disassembly_, dump_}) l->viewport()->installEventFilter(this);

    // Tight margins: the window must fit beside the main window on a small screen.
    for (QGroupBox* box : {registersGroup_, portsGroup_, pcListingGroup_, executionGroup_, memoryGroup_}) {
        // A null layout() would crash here, so a group added to this loop must have its layout by
        // now. Nested layouts with no spacing of their own inherit the 4 pixels set next.
        box->layout()->setContentsMargins(6, 2, 6, 4);
        box->layout()->setSpacing(4);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(4);
    layout->addWidget(registersGroup_);
    layout->addWidget(portsGroup_);
    layout->addLayout(middle);
    layout->addWidget(memoryGroup_);
    layout->addLayout(tools);
    layout->addWidget(stopReason_);
    layout->addWidget(traceList_);
    layout->addWidget(copyHint_);
    // A window of a fixed size, as its controls need.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace zan
