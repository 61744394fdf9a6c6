#include "frontend/help_window.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QEvent>
#include <QListWidget>
#include <QVBoxLayout>

#include "emulator/emulator.h"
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
        for (const QString& family : {QString(), QStringLiteral("DejaVu Sans Mono"),
                                      QStringLiteral("Liberation Mono"), QStringLiteral("monospace")}) {
            QFont candidate = family.isEmpty() ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : QFont(family);
            candidate.setStyleHint(QFont::TypeWriter);
            candidate.setPixelSize(14);
            const QFontMetrics metrics(candidate);
            if (metrics.horizontalAdvance(QLatin1Char('i')) == metrics.horizontalAdvance(QLatin1Char('W')) &&
                metrics.horizontalAdvance(QChar(0x00A9)) == metrics.horizontalAdvance(QLatin1Char('W'))) {
                font = candidate;
                break;
            }
        }
        font.setPixelSize(14);
        return font;
    }
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(15);
    return font;
}

}  // namespace

HelpWindow::HelpWindow(HelpTopic topic, MainWindow& owner)
    : QWidget(&owner, Qt::Window), owner_(owner), topic_(topic), list_(new QListWidget(this)) {
    setObjectName(QStringLiteral("helpWindow"));
    setAttribute(Qt::WA_DeleteOnClose);

    list_->setObjectName(QStringLiteral("helpList"));
    list_->setFont(listFont(topic));
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list_->setTextElideMode(Qt::ElideNone);
    showText();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_);
    resize(topic == HelpTopic::Keyboard ? 700 : 760, 520);
}

void HelpWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) showText();
}

void HelpWindow::showText() {
    setWindowTitle(owner_.text(kMsgHelpCaption));
    list_->clear();
    // Lines follow each other without gaps, so the key table's columns
    // run unbroken from row to row.
    const QFontMetrics metrics(list_->font());
    const std::string_view text = helpText(topic_, owner_.emulator().settings().language);
    for (const std::string& entry : helpListEntries(text)) {
        const QString line = QString::fromStdString(entry);
        auto* item = new QListWidgetItem(line, list_);
        item->setFlags(Qt::ItemIsEnabled);
        item->setSizeHint(QSize(metrics.horizontalAdvance(line) + 8, metrics.height()));
    }
}

}  // namespace zan
