#pragma once
// The modal settings dialog: language, processor clock and the stop on an
// invalid operation code, RAM, BASIC, zoom and the resume at the next
// start. OK and Apply put the
// values in force; a new RAM size or BASIC asks first, then cold-starts.
#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zan {

class MainWindow;

class SettingsDialog : public QDialog {
public:
    // Opening takes the zoom factors from the main window's present size,
    // at once, then shows the settings.
    explicit SettingsDialog(MainWindow& window);

    // The speed buttons' arithmetic on the clock box's number.
    static unsigned halvedClock(unsigned kHz);
    static unsigned slowerClock(unsigned kHz);
    static unsigned fasterClock(unsigned kHz);
    static unsigned doubledClock(unsigned kHz);
    // The zoom factor, in percent rounded to the nearest, that makes the
    // machine's picture `pixels` wide (of 560) or high (of 432).
    static int zoomWidthFor(int pixels);
    static int zoomHeightFor(int pixels);

private:
    void build();
    void retranslate();
    void showSettings();
    void showDefaults();
    void apply();
    void applyAndClose();
    void changeClock(unsigned (*change)(unsigned));
    void setZoomBoxes(int percent);

    MainWindow& window_;

    QGroupBox* languageGroup_ = nullptr;
    QRadioButton* french_ = nullptr;
    QRadioButton* english_ = nullptr;
    QGroupBox* processorGroup_ = nullptr;
    QLineEdit* clock_ = nullptr;
    QCheckBox* stopOnInvalid_ = nullptr;
    QRadioButton* ram16_ = nullptr;
    QRadioButton* ram32_ = nullptr;
    QRadioButton* ram48_ = nullptr;
    QRadioButton* basic8_ = nullptr;
    QRadioButton* basic14_ = nullptr;
    QGroupBox* zoomGroup_ = nullptr;
    QLabel* widthLabel_ = nullptr;
    QLabel* heightLabel_ = nullptr;
    QLineEdit* zoomWidth_ = nullptr;
    QLineEdit* zoomHeight_ = nullptr;
    QLabel* widthUnit_ = nullptr;
    QLabel* heightUnit_ = nullptr;
    QCheckBox* resume_ = nullptr;
    QPushButton* defaults_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* apply_ = nullptr;
    QPushButton* ok_ = nullptr;
};

}  // namespace zan
