/*
 * Shows one help topic in a window of its own, either as a list with one item per line or as a
 * page rendered from the manual's Markdown file. The constructor creates just one of the two
 * widgets, and from then on a non-null manual_ tells showText() which kind to fill. That widget
 * must therefore exist before showText() runs. A language change fills the same widget again, with
 * texts taken from the owner at that moment.
 */
#include "frontend/help_window.h"

#include <QCoreApplication>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QEvent>
#include <QListWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "emulator/emulator.h"
#include "frontend/basic_manual.h"
#include "frontend/main_window.h"

namespace zan {

namespace {

// A proportional font for the help, a fixed-pitch one for the key table,
// whose columns must line up.
QFont listFont(HelpTopic topic) {
    if (topic == HelpTopic::Keyboard) {
        // The first font whose characters really are all of one width (some
        // fixed-pitch fonts do not say so, some that say so are not).
        QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        // The empty name stands for the system's fixed-pitch font, which is tried first. If no
        // candidate passes, that font is used all the same.
        for (const QString& family : {QString(), QStringLiteral("DejaVu Sans Mono"),
                                      QStringLiteral("Liberation Mono"), QStringLiteral("monospace")}) {
            QFont candidate = family.isEmpty() ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : QFont(family);
            candidate.setStyleHint(QFont::TypeWriter);
            candidate.setPixelSize(14);
            const QFontMetrics metrics(candidate);
            // A narrow and a wide letter must advance equally: 8 and 8 pixels pass, 4 and 13 do
            // not. The third character lies outside ASCII, where a font may lack the glyph and
            // another font of a different width may step in.
            if (metrics.horizontalAdvance(QLatin1Char('i')) == metrics.horizontalAdvance(QLatin1Char('W')) &&
                metrics.horizontalAdvance(QChar(0x00A9)) == metrics.horizontalAdvance(QLatin1Char('W'))) {
                font = candidate;
                break;
            }
        }
        // This matters for the fallback font, whose size has not been set yet; a chosen candidate
        // already has it.
        font.setPixelSize(14);
        return font;
    }
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(15);
    return font;
}

}  // namespace

// The owner is the Qt parent, so it destroys this window at the latest when it goes itself, and
// owner_ stays valid. Qt::Window still makes it a separate top-level window.
HelpWindow::HelpWindow(HelpTopic topic, MainWindow& owner, QStringList manualPlaces)
    : QWidget(&owner, Qt::Window), owner_(owner), topic_(topic), manualPlaces_(std::move(manualPlaces)) {
    setObjectName(QStringLiteral("helpWindow"));
    // Closing deletes the object, so it must be allocated with new, and a plain pointer to it
    // dangles after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (topic == HelpTopic::BasicManual) {
        // Only an empty list is replaced, so places given by the caller are used alone, without
        // the default ones.
        if (manualPlaces_.isEmpty()) manualPlaces_ = basicManualPlaces(QCoreApplication::applicationDirPath());
        manual_ = new QTextBrowser(this);
        manual_->setObjectName(QStringLiteral("basicManual"));
        manual_->setOpenExternalLinks(true);
        manual_->document()->setDocumentMargin(16);
        layout->addWidget(manual_);
        showText();
        resize(760, 620);
        return;
    }
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("helpList"));
    // The font has to be set before showText(), which measures every line with it.
    list_->setFont(listFont(topic));
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list_->setTextElideMode(Qt::ElideNone);
    showText();
    layout->addWidget(list_);
    resize(topic == HelpTopic::Keyboard ? 700 : 760, 520);
}

void HelpWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) showText();
}

void HelpWindow::showText() {
    setWindowTitle(owner_.text(kMsgHelpCaption));
    if (manual_) {
        showManual();
        return;
    }
    // The list may already be filled in the previous language; without this the new lines would be
    // added below the old ones.
    list_->clear();
    // Lines follow each other without gaps, so the key table's columns
    // run unbroken from row to row.
    const QFontMetrics metrics(list_->font());
    const std::string_view text = helpText(topic_, owner_.emulator().settings().language);
    for (const std::string& entry : helpListEntries(text)) {
        const QString line = QString::fromStdString(entry);
        auto* item = new QListWidgetItem(line, list_);
        // Leaving out the selectable flag keeps the item from being selected, while enabled keeps
        // its text from being greyed.
        item->setFlags(Qt::ItemIsEnabled);
        // The hint is the whole line's width plus 8 pixels, so a line of 600 pixels asks for 608
        // and can be scrolled sideways instead of being cut.
        item->setSizeHint(QSize(metrics.horizontalAdvance(line) + 8, metrics.height()));
    }
}

// The manual as rendered text; when no place holds it, the reason and the
// places looked at.
void HelpWindow::showManual() {
    setWindowTitle(owner_.text(kMsgHelpCaption) + QStringLiteral(" - ") + owner_.text(kMsgBasicManualCommand));
    QString failure;
    if (const std::optional<QString> path = findBasicManual(manualPlaces_)) {
        QFile file(*path);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.readAll();
            // readAll() returns what it got even when reading fails midway, so the error is
            // checked to avoid showing part of the manual as if it were whole.
            if (file.error() == QFileDevice::NoError) {
                manual_->setMarkdown(QString::fromUtf8(bytes));
                return;
            }
        }
        // Reached when the file was found but could not be opened or read; when none was found,
        // failure stays empty and only the places are listed.
        failure = QStringLiteral("\n\n") + *path + QStringLiteral(": ") + file.errorString();
    }
    // Plain text keeps characters in the paths from being taken as markup.
    manual_->setPlainText(owner_.text(kMsgBasicManualMissing) + QStringLiteral("\n\n") +
                          manualPlaces_.join(QLatin1Char('\n')) + failure);
}

}  // namespace zan
