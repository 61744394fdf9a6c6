/*
 * Checks that the texts Qt supplies itself, such as the Cancel button, follow the program's
 * language. Two tests change the language through a window and its settings, and the third drives
 * QtTexts directly on a temporary folder. Qt's translators belong to the whole application, so a
 * widget built anywhere shows the current language, and a test that left one installed would
 * change what the next one reads.
 */
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "frontend/qt_texts.h"
#include "frontend/settings_dialog.h"
#include "machine_window_fixture.h"

namespace zan {

using test::MachineWindowFixture;

// Qt's own texts, read off Qt's own widgets as the program shows them.
class QtTextsTest : public QObject {
    Q_OBJECT

    static QString cancelButton() {
        // A new box for each call, so the text is the one Qt gives at this moment.
        QDialogButtonBox box(QDialogButtonBox::Cancel);
        return box.button(QDialogButtonBox::Cancel)->text();
    }
    static QString lookInLabel() {
        QFileDialog dialog;
        // Only Qt's own dialog is made of Qt widgets with a label to find; a native one would have
        // none.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        auto* label = dialog.findChild<QLabel*>(QStringLiteral("lookInLabel"));
        return label ? label->text() : QStringLiteral("(no label)");
    }

private slots:
    void followTheLanguageOfTheSettings() {
        if (!QFile::exists(qtTranslationsFolder() + QStringLiteral("/qtbase_fr.qm")))
            QSKIP("Qt's French translations are not installed (scripts/ensure-packages installs them)");
        {
            MachineWindowFixture f(0);
            f.open();
            QCOMPARE(cancelButton(), QStringLiteral("Annuler"));
            QCOMPARE(lookInLabel(), QStringLiteral("Voir dans :"));
            // The settings dialog's language, applied.
            f.settings().language = Language::English;
            // Changing the record alone does not touch Qt's texts; this call carries the change
            // over.
            f.window->applyLanguage();
            QCOMPARE(cancelButton(), QStringLiteral("Cancel"));
            QCOMPARE(lookInLabel(), QStringLiteral("Look in:"));
            f.settings().language = Language::French;
            f.window->applyLanguage();
            QCOMPARE(cancelButton(), QStringLiteral("Annuler"));
        }
        // The window gone, Qt's texts are English again (and nothing is left
        // pointing at its translation).
        QCOMPARE(cancelButton(), QStringLiteral("Cancel"));
    }

    // French chosen together with a change that asks first: the box asking
    // is French all through, its Qt buttons too.
    void theBoxOfALanguageChangeSpeaksTheNewLanguage() {
        if (!QFile::exists(qtTranslationsFolder() + QStringLiteral("/qtbase_fr.qm")))
            QSKIP("Qt's French translations are not installed (scripts/ensure-packages installs them)");
        MachineWindowFixture f(1);
        f.open();
        QString buttonWhileAsked;
        // Runs while the question is open and so catches the language of that moment. If nothing
        // were asked, the string would stay empty and the comparison would fail.
        f.window->setBoxAnswerer([&](const BoxRequest&) {
            buttonWhileAsked = cancelButton();
            return BoxAnswer::Cancel;
        });
        SettingsDialog dialog(*f.window);
        dialog.show();
        dialog.findChild<QRadioButton*>(QStringLiteral("french"))->click();
        dialog.findChild<QRadioButton*>(QStringLiteral("ram16"))->click();
        dialog.findChild<QPushButton*>(QStringLiteral("apply"))->click();
        QCOMPARE(buttonWhileAsked, QStringLiteral("Annuler"));
        // The Cancel answers the change of RAM; the language chosen with it stays.
        QCOMPARE(cancelButton(), QStringLiteral("Annuler"));
    }

    void aMissingOrBrokenFileLeavesThemEnglish_data() {
        QTest::addColumn<QByteArray>("contents");  // of qtbase_fr.qm; empty: no file
        QTest::newRow("no file") << QByteArray();
        QTest::newRow("not a translation") << QByteArray("this is not a translation file\n");
    }
    void aMissingOrBrokenFileLeavesThemEnglish() {
        QFETCH(QByteArray, contents);
        QTemporaryDir folder;
        // The file object closes at the end of this block, so its contents are written before
        // QtTexts looks for them.
        if (!contents.isEmpty()) {
            QFile file(folder.filePath(QStringLiteral("qtbase_fr.qm")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(contents);
        }
        QtTexts texts(folder.path());
        QVERIFY(!texts.apply(Language::French));
        QVERIFY(!texts.translating());
        QCOMPARE(cancelButton(), QStringLiteral("Cancel"));
        // False here is no failure: English needs no translation, so none is installed.
        QVERIFY(!texts.apply(Language::English));
        QCOMPARE(cancelButton(), QStringLiteral("Cancel"));
    }
};

}  // namespace zan

QTEST_MAIN(zan::QtTextsTest)
#include "qt_texts_test.moc"
