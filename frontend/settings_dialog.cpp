/*
 * Builds the settings dialog, fills its boxes from the emulator's settings record and writes them
 * back on Apply or OK. The constructor has a fixed order: build makes the widgets, the measured
 * zoom goes into the record, then showSettings and retranslate fill what was built. After that the
 * boxes hold the pending choices, and the speed, zoom and defaults buttons change only the boxes.
 * Apply and OK both go through apply, which copies the boxes to the record and asks before a cold
 * start.
 */
#include "frontend/settings_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <algorithm>

#include "data/messages.h"
#include "emulator/emulator.h"
#include "frontend/display_widget.h"
#include "frontend/main_window.h"
#include "frontend/window_flags.h"

namespace zan {

namespace {


// Nine digits always fit an unsigned number, doubled too. Four digits of
// zoom keep the window's size well inside what the arithmetic can hold.
constexpr int kClockDigits = 9;
constexpr int kZoomDigits = 4;

// The pattern also matches an empty text, so the user can clear the box; boxValue then reads 0.
// The box is the validator's parent and deletes it.
QLineEdit* digitsBox(int digits, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
    box->setMaxLength(digits);
    box->setAlignment(Qt::AlignRight);
    box->setMaximumWidth(70);
    return box;
}

// The box's number; an empty or unreadable box reads 0.
unsigned boxValue(const QLineEdit* box) {
    bool ok = false;
    const unsigned value = box->text().toUInt(&ok);
    return ok ? value : 0;
}

// Takes long long so that the unsigned clock and the signed zoom factors go through one helper.
void setBoxValue(QLineEdit* box, long long value) { box->setText(QString::number(value)); }

// In a dialog a push button is auto-default: with the focus on it, Enter would press it instead of
// OK. With that turned off, Enter goes to the default button.
QPushButton* smallButton(const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setAutoDefault(false);
    return button;
}

}  // namespace

// Each button keeps the clock in range on the side it moves to only:
// ">" on 12 gives 13, "<" on 20000 gives 19999.
unsigned SettingsDialog::halvedClock(unsigned kHz) { return std::max(kHz / 2, unsigned(kMinClockKHz)); }
// The test comes before the subtraction because the number is unsigned: an empty box gives 0, and
// 0 - 1 would wrap to a huge clock. Here 0 gives kMinClockKHz.
unsigned SettingsDialog::slowerClock(unsigned kHz) { return kHz <= unsigned(kMinClockKHz) ? kMinClockKHz : kHz - 1; }
unsigned SettingsDialog::fasterClock(unsigned kHz) { return kHz >= unsigned(kMaxClockKHz) ? kMaxClockKHz : kHz + 1; }
// Compared with half the maximum before multiplying, so the product can neither pass kMaxClockKHz
// nor overflow, however large the number typed.
unsigned SettingsDialog::doubledClock(unsigned kHz) {
    return kHz > unsigned(kMaxClockKHz) / 2 ? kMaxClockKHz : kHz * 2;
}

// Adding half the divisor makes the integer division round to the nearest: 843 pixels give 84580 /
// 560 = 151, where 84300 / 560 would give 150.
int SettingsDialog::zoomWidthFor(int pixels) { return (100 * pixels + 280) / 560; }

// Same rounding, with half of 432: 651 pixels give 65316 / 432 = 151, and 432 pixels give exactly
// 100.
int SettingsDialog::zoomHeightFor(int pixels) { return (100 * pixels + 216) / 432; }

SettingsDialog::SettingsDialog(MainWindow& window) : QDialog(&window, kDialogWindowFlags), window_(window) {
    setObjectName(QStringLiteral("settingsDialog"));
    setModal(true);
    build();
    // A window resized with the mouse is what the zoom factors say from now
    // on, even if the dialog is then cancelled.
    SettingsRecord& settings = window_.emulator().settings();
    // Without a display the picture's basic size stands in, which makes both factors 100.
    const QSize display = window_.display() ? window_.display()->size() : QSize(560, 432);
    settings.zoomWidthPercent = zoomWidthFor(display.width());
    settings.zoomHeightPercent = zoomHeightFor(display.height());
    showSettings();
    retranslate();
}

// Runs once, before anything reads or fills the widgets. Texts that depend on the language stay
// blank here until retranslate sets them. Parents and layouts own what is created, so nothing is
// deleted by hand.
void SettingsDialog::build() {
    // Radio buttons exclude one another among those with the same parent, so language, RAM and
    // BASIC each need a group box of their own.
    languageGroup_ = new QGroupBox(this);
    french_ = new QRadioButton(languageGroup_);
    french_->setObjectName(QStringLiteral("french"));
    english_ = new QRadioButton(languageGroup_);
    english_->setObjectName(QStringLiteral("english"));
    auto* languageLayout = new QVBoxLayout(languageGroup_);
    languageLayout->addWidget(french_);
    languageLayout->addWidget(english_);
    languageLayout->addStretch();

    processorGroup_ = new QGroupBox(this);
    clock_ = digitsBox(kClockDigits, processorGroup_);
    clock_->setObjectName(QStringLiteral("clockRate"));
    struct SpeedButton {
        const char* text;
        const char* name;
        unsigned (*change)(unsigned);
    };
    // Each row ties a button to a function from the old clock to the new one. The lambda for
    // "100%" captures nothing, so it converts to the same plain function pointer as the static
    // methods.
    const SpeedButton speedButtons[] = {
        {"<<", "halveClock", &SettingsDialog::halvedClock},
        {"<", "slowerClock", &SettingsDialog::slowerClock},
        {"100%", "defaultClock", [](unsigned) { return unsigned(kDefaultClockKHz); }},
        {">", "fasterClock", &SettingsDialog::fasterClock},
        {">>", "doubleClock", &SettingsDialog::doubledClock},
    };
    auto* clockRow = new QHBoxLayout;
    clockRow->addWidget(clock_);
    clockRow->addWidget(new QLabel(QStringLiteral("kHz"), processorGroup_));
    clockRow->addStretch();
    auto* speedRow = new QHBoxLayout;
    for (const SpeedButton& s : speedButtons) {
        QPushButton* button = smallButton(QString::fromLatin1(s.text), processorGroup_);
        button->setObjectName(QString::fromLatin1(s.name));
        // The table is gone by the time a button is clicked, so the handler captures a copy of the
        // pointer and not the row.
        const auto change = s.change;
        connect(button, &QPushButton::clicked, this, [this, change] { changeClock(change); });
        speedRow->addWidget(button);
    }
    stopOnInvalid_ = new QCheckBox(processorGroup_);
    stopOnInvalid_->setObjectName(QStringLiteral("stopOnInvalidOpcode"));
    auto* processorLayout = new QVBoxLayout(processorGroup_);
    processorLayout->addLayout(clockRow);
    processorLayout->addLayout(speedRow);
    processorLayout->addWidget(stopOnInvalid_);

    auto* ramGroup = new QGroupBox(QStringLiteral("RAM"), this);
    ram16_ = new QRadioButton(QStringLiteral("16K"), ramGroup);
    ram16_->setObjectName(QStringLiteral("ram16"));
    ram32_ = new QRadioButton(QStringLiteral("32K"), ramGroup);
    ram32_->setObjectName(QStringLiteral("ram32"));
    ram48_ = new QRadioButton(QStringLiteral("48K"), ramGroup);
    ram48_->setObjectName(QStringLiteral("ram48"));
    // The file format names a 48K machine that cannot be fitted: shown, never chosen.
    ram48_->setEnabled(false);
    // Disabling stops the mouse and the keyboard; a button that is not checkable also ignores
    // setChecked, so code cannot select it either.
    ram48_->setCheckable(false);
    auto* ramLayout = new QVBoxLayout(ramGroup);
    ramLayout->addWidget(ram16_);
    ramLayout->addWidget(ram32_);
    ramLayout->addWidget(ram48_);

    auto* basicGroup = new QGroupBox(QStringLiteral("BASIC"), this);
    basic8_ = new QRadioButton(QStringLiteral(" 8K"), basicGroup);
    basic8_->setObjectName(QStringLiteral("basic8"));
    basic14_ = new QRadioButton(QStringLiteral("14K"), basicGroup);
    basic14_->setObjectName(QStringLiteral("basic14"));
    auto* basicLayout = new QVBoxLayout(basicGroup);
    basicLayout->addWidget(basic8_);
    basicLayout->addWidget(basic14_);
    basicLayout->addStretch();

    zoomGroup_ = new QGroupBox(this);
    widthLabel_ = new QLabel(zoomGroup_);
    heightLabel_ = new QLabel(zoomGroup_);
    zoomWidth_ = digitsBox(kZoomDigits, zoomGroup_);
    zoomWidth_->setObjectName(QStringLiteral("zoomWidth"));
    zoomHeight_ = digitsBox(kZoomDigits, zoomGroup_);
    zoomHeight_->setObjectName(QStringLiteral("zoomHeight"));
    widthUnit_ = new QLabel(zoomGroup_);
    heightUnit_ = new QLabel(zoomGroup_);
    auto* zoomLayout = new QGridLayout(zoomGroup_);
    zoomLayout->addWidget(widthLabel_, 0, 0);
    zoomLayout->addWidget(zoomWidth_, 0, 1);
    zoomLayout->addWidget(widthUnit_, 0, 2);
    zoomLayout->addWidget(heightLabel_, 1, 0);
    zoomLayout->addWidget(zoomHeight_, 1, 1);
    zoomLayout->addWidget(heightUnit_, 1, 2);
    auto* zoomButtons = new QHBoxLayout;
    for (int percent : {50, 100, 150, 200}) {
        // Padded to three characters, so 50 becomes " 50%" beside "100%".
        QPushButton* button = smallButton(QStringLiteral("%1%").arg(percent, 3), zoomGroup_);
        button->setObjectName(QStringLiteral("zoom%1").arg(percent));
        connect(button, &QPushButton::clicked, this, [this, percent] { setZoomBoxes(percent); });
        zoomButtons->addWidget(button);
    }
    // Column 3 holds no widget of its own: it takes the spare width and keeps labels, boxes and
    // units together on the left. The row of buttons below spans all four columns.
    zoomLayout->setColumnStretch(3, 1);
    zoomLayout->addLayout(zoomButtons, 2, 0, 1, 4);

    resume_ = new QCheckBox(this);
    resume_->setObjectName(QStringLiteral("resumeAtStart"));

    defaults_ = smallButton(QString(), this);
    defaults_->setObjectName(QStringLiteral("restoreDefaults"));
    cancel_ = smallButton(QString(), this);
    cancel_->setObjectName(QStringLiteral("cancel"));
    apply_ = smallButton(QString(), this);
    apply_->setObjectName(QStringLiteral("apply"));
    ok_ = new QPushButton(this);
    ok_->setObjectName(QStringLiteral("ok"));
    ok_->setDefault(true);
    connect(defaults_, &QPushButton::clicked, this, &SettingsDialog::showDefaults);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    // Apply leaves the dialog open, so its own labels must follow a language that has just
    // changed. The order counts: retranslate reads its texts through the window, which apply has
    // told of the new language.
    connect(apply_, &QPushButton::clicked, this, [this] {
        apply();
        retranslate();
    });
    connect(ok_, &QPushButton::clicked, this, &SettingsDialog::applyAndClose);

    auto* top = new QHBoxLayout;
    top->addWidget(languageGroup_);
    top->addWidget(processorGroup_, 1);
    auto* middle = new QHBoxLayout;
    middle->addWidget(ramGroup, 1);
    middle->addWidget(basicGroup, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(defaults_);
    buttons->addStretch();
    buttons->addWidget(cancel_);
    buttons->addWidget(apply_);
    buttons->addWidget(ok_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle);
    layout->addWidget(zoomGroup_);
    layout->addWidget(resume_);
    layout->addLayout(buttons);
    // The dialog keeps to its layout's size hint: it cannot be resized by hand, and it adjusts
    // itself when retranslate brings longer or shorter texts.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void SettingsDialog::retranslate() {
    auto text = [this](int number) { return window_.text(number); };
    setWindowTitle(text(kMsgSettingsCaption));
    languageGroup_->setTitle(text(kMsgLanguageGroup));
    french_->setText(text(kMsgFrench));
    english_->setText(text(kMsgEnglish));
    processorGroup_->setTitle(text(kMsgProcessorGroup));
    stopOnInvalid_->setText(text(kMsgStopOnInvalidOpcode));
    zoomGroup_->setTitle(text(kMsgZoomGroup));
    widthLabel_->setText(text(kMsgZoomWidth));
    widthUnit_->setText(text(kMsgZoomWidthUnit));
    heightLabel_->setText(text(kMsgZoomHeight));
    heightUnit_->setText(text(kMsgZoomHeightUnit));
    resume_->setText(text(kMsgResumeAtStart));
    defaults_->setText(text(kMsgRestoreDefaults));
    cancel_->setText(text(kMsgCancel));
    apply_->setText(text(kMsgApply));
    ok_->setText(text(kMsgOk));
}

void SettingsDialog::showSettings() {
    const SettingsRecord& s = window_.emulator().settings();
    (s.language == Language::English ? english_ : french_)->setChecked(true);
    // Any RAM setting but 16K means 32K, the 48K of the file format too.
    (is16K(s.ramSetting) ? ram16_ : ram32_)->setChecked(true);
    // A BASIC setting other than 0 and 1 shows no firmware: neither button
    // is checked, so OK asks to cold-start with a real one.
    basic8_->setAutoExclusive(false);
    // Qt refuses to uncheck the checked button of an exclusive set, so exclusion is off on both
    // while the states are set. It must come back on afterwards, or the user could check 8K and
    // 14K together.
    basic14_->setAutoExclusive(false);
    basic8_->setChecked(s.basicVariant == BasicVariant::Basic8K);
    basic14_->setChecked(s.basicVariant == BasicVariant::Basic14K);
    basic8_->setAutoExclusive(true);
    basic14_->setAutoExclusive(true);
    setBoxValue(clock_, s.clockRateKHz);
    stopOnInvalid_->setChecked(s.stopOnInvalidOpcode);
    setBoxValue(zoomWidth_, s.zoomWidthPercent);
    setBoxValue(zoomHeight_, s.zoomHeightPercent);
    // The resume choice comes from the window, not from the settings record.
    resume_->setChecked(window_.resumeAtStart());
}

// Changes the boxes only: nothing is in force until Apply or OK, and Cancel drops it. The numbers
// come from a freshly made record, while the buttons and check boxes are set here one by one.
// Checking a radio button unchecks the others of its group.
void SettingsDialog::showDefaults() {
    const SettingsRecord defaults;
    french_->setChecked(true);
    ram32_->setChecked(true);
    basic14_->setChecked(true);
    setBoxValue(clock_, defaults.clockRateKHz);
    stopOnInvalid_->setChecked(false);
    setBoxValue(zoomWidth_, defaults.zoomWidthPercent);
    setBoxValue(zoomHeight_, defaults.zoomHeightPercent);
    resume_->setChecked(true);
}

// Starts from the number in the box, not from the clock in force, so repeated clicks add up before
// anything is applied. An empty box counts as 0, and ">" then gives 1; apply clamps the result.
void SettingsDialog::changeClock(unsigned (*change)(unsigned)) { setBoxValue(clock_, change(boxValue(clock_))); }

void SettingsDialog::setZoomBoxes(int percent) {
    setBoxValue(zoomWidth_, percent);
    setBoxValue(zoomHeight_, percent);
}

// Settings that need no cold start go first and stay in force whatever the user answers to the
// question at the end. RAM and BASIC are touched only after a yes.
void SettingsDialog::apply() {
    // What the dialog applies is the user's choice, a BASIC or RAM given for
    // one run included: it is written to the settings file at the end.
    window_.keepMachineSettings();
    Emulator& emulator = window_.emulator();
    SettingsRecord& s = emulator.settings();
    s.clockRateKHz = clampedClockKHz(boxValue(clock_));
    // The box shows what is in force.
    setBoxValue(clock_, s.clockRateKHz);
    s.stopOnInvalidOpcode = stopOnInvalid_->isChecked();
    // At most four digits, so 9999 at the highest, fit an int; an empty box gives 0. Both factors
    // are stored before the window applies its size.
    s.zoomWidthPercent = static_cast<int>(boxValue(zoomWidth_));
    s.zoomHeightPercent = static_cast<int>(boxValue(zoomHeight_));
    window_.applyWindowSize();
    s.optionalRamFlag = false;
    s.language = english_->isChecked() ? Language::English : Language::French;
    // At once: the box below speaks the new language, Qt's buttons included.
    window_.applyLanguage();
    // A choice that could not be kept shows as it stays.
    if (!window_.setResumeAtStart(resume_->isChecked())) resume_->setChecked(window_.resumeAtStart());

    const RamSetting ram = ram16_->isChecked() ? RamSetting::Ram16K : RamSetting::Ram32K;
    // Neither button checked counts as 8K. If the record holds a variant that is neither 8K nor
    // 14K, the comparison below then differs and the question is asked.
    const BasicVariant basic = basic14_->isChecked() ? BasicVariant::Basic14K : BasicVariant::Basic8K;
    // Every RAM setting but 16K means 32K: only a real change asks, and an
    // unchanged one keeps its value.
    const bool ramChanged = is16K(ram) != is16K(s.ramSetting);
    // The question comes up only when something would change. After a no, the record keeps its RAM
    // and BASIC and the machine is not reset.
    if ((ramChanged || basic != s.basicVariant) && window_.askConfirmation(window_.lossQuestion(kMsgRebootNeeded))) {
        // A record that says 48K shows as 32K: if only the BASIC changes, the 48K stays in it.
        // Both values are stored before the reset, which starts the machine anew.
        if (ramChanged) s.ramSetting = ram;
        s.basicVariant = basic;
        emulator.hardReset();
    }
    // Reached with or without a reset, as the settings above may have changed in either case.
    window_.refreshStatusBar();
}

// Closes even when the cold start was declined. The labels need no new texts, since the dialog
// goes away.
void SettingsDialog::applyAndClose() {
    apply();
    accept();
}

}  // namespace zan
