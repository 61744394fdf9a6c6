// The debugger window's controls, placed in dialog units: a quarter of the
// dialog font's average character width across, an eighth of its height down.
#include <QButtonGroup>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "frontend/debugger_window.h"
#include "frontend/upper_case_edit.h"

namespace zan {

namespace {

// Pixels per dialog unit across and down, taken from the font. The initial values are replaced by
// the constructor, the only way to make one from a font.
struct DialogUnits {
    double x = 1.5;
    double y = 1.625;

    explicit DialogUnits(const QFont& font) {
        const QFontMetrics metrics(font);
        const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
        // 52 letters divided by 26 give twice the average width; the 1 is added before halving,
        // and a quarter of the result is one unit. An alphabet 286 pixels wide gives 11, then 12,
        // then 6, then 1.5.
        x = (metrics.horizontalAdvance(alphabet) / 26.0 + 1) / 2 / 4;
        y = metrics.height() / 8.0;
    }
    QRect rect(int left, int top, int width, int height) const {
        // Position and size are rounded separately. At 1.5 by 1.625 pixels a unit, (5, 12, 330,
        // 40) becomes left 8, top 20, width 495 and height 65.
        return QRect(qRound(left * x), qRound(top * y), qRound(width * x), qRound(height * y));
    }
};

// The lists' fixed-pitch font.
QFont listFont() {
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    // A size in pixels, so unlike the dialog font it does not follow the screen's resolution.
    font.setPixelSize(11);
    return font;
}

}  // namespace

// Places each control by hand, as a direct child of the window and without layouts: the group
// boxes are only frames drawn behind. Controls with a number are also listed in controls_, which
// is the only record kept here of the push buttons and of most labels.
void DebuggerWindow::buildControls() {
    QFont dialogFont(QStringLiteral("MS Sans Serif"));
    dialogFont.setStyleHint(QFont::SansSerif);
    dialogFont.setPointSize(8);
    // Set before any child exists: the children inherit this font, and the units are measured from
    // it.
    setFont(dialogFont);
    const DialogUnits du(dialogFont);
    setFixedSize(du.rect(0, 0, 340, 335).size());

    auto place = [&](int id, QWidget* w, int left, int top, int width, int height) {
        w->setGeometry(du.rect(left, top, width, height));
        // An id of 0 marks a fixed caption that nothing needs to find again.
        if (id) controls_.emplace_back(id, w);
        return w;
    };
    // Group boxes first, so the controls they frame are drawn over them.
    auto group = [&](int id, int left, int top, int width, int height) {
        auto* box = new QGroupBox(this);
        box->setAlignment(Qt::AlignHCenter);
        place(id, box, left, top, width, height);
    };
    group(910, 5, 12, 330, 40);
    group(925, 5, 58, 330, 37);
    group(927, 5, 100, 200, 85);
    group(930, 215, 100, 120, 85);
    group(940, 5, 190, 330, 130);

    auto label = [&](int id, const QString& text, int left, int top, int width, int height,
                     Qt::Alignment align) {
        auto* l = new QLabel(text, this);
        l->setAlignment(align | Qt::AlignVCenter);
        place(id, l, left, top, width, height);
        return l;
    };
    auto edit = [&](int id, int left, int top, int width, int height) {
        auto* e = new UpperCaseEdit(this);
        place(id, e, left, top, width, height);
        return static_cast<QLineEdit*>(e);
    };
    auto registerEdit = [&](int id, const char* name, int left, int top, int width) {
        // The caption ends one unit before its box: for PC at 20 it runs from 9 to 19.
        label(0, QString::fromLatin1(name), left - 11, top, 10, 10, Qt::AlignRight);
        return edit(id, left, top, width, 10);
    };
    pc_ = registerEdit(915, "PC", 20, 24, 25);
    a_ = registerEdit(916, "A", 60, 23, 15);
    b_ = registerEdit(917, "B", 90, 23, 15);
    x_ = registerEdit(911, "X", 125, 23, 25);
    s_ = registerEdit(913, "S", 165, 23, 25);
    cc_ = registerEdit(919, "CC", 20, 38, 15);
    label(0, QStringLiteral("CC flags : H I N Z V C"), 72, 39, 72, 8, Qt::AlignLeft);
    flags_ = new QLineEdit(this);
    flags_->setReadOnly(true);
    flags_->setFrame(false);
    flags_->setFocusPolicy(Qt::NoFocus);
    place(922, flags_, 145, 38, 45, 10);

    auto button = [&](int id, int left, int top, int width, int height) {
        auto* b = new QPushButton(this);
        b->setAutoDefault(false);
        place(id, b, left, top, width, height);
        return b;
    };
    // The button returned is not kept; its id in controls_ leads back to it.
    button(920, 220, 24, 110, 11);
    button(921, 220, 38, 110, 11);

    const QFont fixed = listFont();
    auto list = [&](int id, int left, int top, int width, int height, bool scrollBar) {
        auto* l = new QListWidget(this);
        l->setFont(fixed);
        l->setSelectionMode(QAbstractItemView::ExtendedSelection);
        l->setUniformItemSizes(true);
        l->setVerticalScrollBarPolicy(scrollBar ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        l->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // The viewport, not the list, receives the mouse events. Here all four lists are filtered,
        // the ports included.
        l->viewport()->installEventFilter(this);
        place(id, l, left, top, width, height);
        return l;
    };
    // The lists end inside their frames, as whole rows would make them.
    ports_ = list(926, 10, 68, 320, 24, false);
    pcListing_ = list(928, 10, 110, 190, 72, true);
    disassembly_ = list(941, 10, 200, 190, 58, true);
    dump_ = list(942, 10, 260, 320, 57, true);

    label(931, {}, 235, 115, 65, 8, Qt::AlignLeft);
    auto check = [&](int id, const char* text, int top) {
        auto* c = new QCheckBox(QString::fromLatin1(text), this);
        place(id, c, 280, top, 40, 8);
        return c;
    };
    execCheck_ = check(933, "Exec", 115);
    readCheck_ = check(934, "Read", 125);
    writeCheck_ = check(935, "Write", 135);
    label(939, {}, 225, 134, 10, 8, Qt::AlignLeft);
    breakAddress_ = edit(932, 237, 133, 25, 10);

    breakTypes_ = new QButtonGroup(this);
    for (BreakType type : {BreakType::Go, BreakType::NextStep, BreakType::StepOver}) {
        auto* radio = new QRadioButton(this);
        const int n = static_cast<int>(type);
        // The value of the enumeration sets both the id and the row. Values 1 to 3 give ids 936 to
        // 938 at tops 150, 160 and 170; 0 would repeat the id of the Write box, and 4 that of
        // label 939.
        place(935 + n, radio, 225, 140 + 10 * n, 53, 10);
        // The group uses the bare value, not the id above, so checkedId() converts straight to a
        // BreakType.
        breakTypes_->addButton(radio, n);
    }
    button(958, 280, 154, 45, 11);
    button(959, 280, 169, 45, 11);

    label(943, {}, 210, 211, 30, 8, Qt::AlignRight);
    dumpAddress_ = edit(944, 245, 210, 25, 10);
    label(945, {}, 210, 226, 30, 8, Qt::AlignRight);
    value_ = edit(946, 245, 225, 15, 10);
    button(947, 280, 205, 50, 11);
    button(948, 280, 220, 50, 11);
    button(952, 220, 240, 110, 11);
    // Just under the memory frame, which ends at 320; the window ends at 335.
    label(953, {}, 5, 320, 330, 10, Qt::AlignHCenter);
}

}  // namespace zan
