/*
 * Builds a modal dialog of fixed size out of catalogue texts fetched through the main window. The
 * constructor does everything: one group box holds the description and credits under the version,
 * a second holds the licence, and a centred button accepts the dialog. All three text blocks go
 * through one helper so that they wrap at the same width. Texts are read once, during
 * construction.
 */
#include "frontend/about_box.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/messages.h"
#include "frontend/main_window.h"
#include "frontend/window_flags.h"

namespace zan {

namespace {

constexpr int kTextWidth = 420;

QLabel* label(const QString& text, Qt::Alignment alignment, const char* name, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setAlignment(alignment);
    l->setWordWrap(true);
    // Plain text shows a "<" in a catalogue entry as it is instead of reading it as markup.
    l->setTextFormat(Qt::PlainText);
    // A fixed width lets the box grow to the height the wrapped text needs.
    l->setFixedWidth(kTextWidth);
    // Word wrap and the text must be set before this call, or the height would not be that of the
    // wrapped lines.
    l->setMinimumHeight(l->heightForWidth(kTextWidth));
    return l;
}

}  // namespace

AboutBox::AboutBox(MainWindow& window) : QDialog(&window, kDialogWindowFlags) {
    setObjectName(QStringLiteral("aboutBox"));
    setModal(true);
    // Captures the window by reference, which is enough because it is used only inside this
    // constructor.
    auto text = [&window](int number) { return window.text(number); };
    setWindowTitle(text(kMsgAboutCaption));

    auto* version = new QGroupBox(window.text(kMsgAboutVersion, window.versionText()), this);
    version->setObjectName(QStringLiteral("version"));
    version->setAlignment(Qt::AlignHCenter);
    auto* versionLayout = new QVBoxLayout(version);
    versionLayout->addWidget(label(text(kMsgAboutDescription), Qt::AlignHCenter, "description", version));
    versionLayout->addWidget(label(text(kMsgAboutCredits), Qt::AlignHCenter, "credits", version));

    auto* licence = new QGroupBox(text(kMsgAboutLicenceTitle), this);
    licence->setObjectName(QStringLiteral("licenceTitle"));
    licence->setAlignment(Qt::AlignHCenter);
    auto* licenceLayout = new QVBoxLayout(licence);
    licenceLayout->addWidget(label(text(kMsgAboutLicence), Qt::AlignLeft | Qt::AlignTop, "licence", licence));

    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(version);
    layout->addWidget(licence);
    layout->addLayout(buttons);
    // Ties the dialog to the layout's size hint, so the user cannot resize it and the labels'
    // fixed width decides how wide it is.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace zan
