// File names made from titles, and where the file dialogs start: the import's Browse
// through the real window.
#include "../journal/JournalTesting.h"
#include "SetupTestHelpers.h"
#include "TestSupport.h"

#include "import/Import.h"
#include "standard/FileNames.h"
#include "standard/LabeledEdit.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {
QString canonical(const QString& path) { return QFileInfo(path).canonicalFilePath(); }

// Answers the next file dialog: notes the folder it shows, then chooses `file` (empty:
// cancels). Gives up, closing what is shown, when no file dialog comes.
void answerFileDialog(QString& shownFolder, const QString& file)
{
    QTimer::singleShot(0, [&shownFolder, file] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            if (QWidget* other = QApplication::activeModalWidget())
                other->close();
            return;
        }
        shownFolder = dialog->directory().absolutePath();
        if (file.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->selectFile(file);
        static_cast<QDialog*>(dialog)->accept(); // QFileDialog::accept, which checks the file
    });
}
}

class TestFileNames : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { initTestApplication(); }

    void safeNames_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "Trial Balance"
                               << "Trial Balance";
        QTest::newRow("slash") << "Journal Lines - 10.11100 Debtors/Creditors - Jan 2024"
                               << "Journal Lines - 10.11100 Debtors-Creditors - Jan 2024";
        QTest::newRow("backslash and others") << "a\\b:c*d?e\"f<g>h|i"
                                              << "a-b-c-d-e-f-g-h-i";
        QTest::newRow("control characters") << "Line\tone\nLine two\x01"
                                            << "Line one Line two";
        QTest::newRow("trailing dot and space") << "  Statement. . "
                                                << "Statement";
        QTest::newRow("nothing left") << " . \t"
                                      << "Export";
        QTest::newRow("device name") << "con"
                                     << "con_";
        QTest::newRow("device name with extension") << "LPT1.txt"
                                                    << "LPT1_.txt";
        QTest::newRow("not a device name") << "Console"
                                           << "Console";
        QTest::newRow("letters of any script")
            << QString::fromUtf8("Café – naïve 😀") << QString::fromUtf8("Café – naïve 😀");
    }
    void safeNames()
    {
        QFETCH(QString, title);
        QFETCH(QString, name);
        QCOMPARE(safeFileName(title), name);
    }

    // Long titles are cut between characters, within the bytes a file system allows.
    void longTitlesAreCut()
    {
        for (const QString& unit : {QString("a"), QString::fromUtf8("é"), QString::fromUtf8("😀")}) {
            const QString title = unit.repeated(300);
            const QString name = safeFileName(title);
            QVERIFY(name.toUtf8().size() <= 120);
            QVERIFY(name.toUtf8().size() > 120 - unit.toUtf8().size());
            QVERIFY(title.startsWith(name));
            QVERIFY(!name.back().isHighSurrogate());
            const QString pdf = fileNameWithSuffix(title, ".pdf");
            QVERIFY(pdf.endsWith(".pdf"));
            QVERIFY(pdf.toUtf8().size() <= 120);
        }
        // A cut that ends on a space or a dot loses it as well.
        QCOMPARE(safeFileName(QString("x").repeated(119) + " y"), QString("x").repeated(119));
    }

    void suffixOnce_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::newRow("without") << "Journal Lines"
                                 << "Journal Lines.pdf";
        QTest::newRow("with") << "Journal Lines.pdf"
                              << "Journal Lines.pdf";
        QTest::newRow("with, other case") << "Report.PDF"
                                          << "Report.pdf";
        QTest::newRow("trailing dot") << "Report."
                                      << "Report.pdf";
        QTest::newRow("slash") << "Profit/Loss"
                               << "Profit-Loss.pdf";
        QTest::newRow("empty") << ""
                               << "Export.pdf";
    }
    void suffixOnce()
    {
        QFETCH(QString, name);
        QFETCH(QString, file);
        QCOMPARE(fileNameWithSuffix(name, ".pdf"), file);
    }

    // Browse in the import window starts in the documents folder, then in the folder a file
    // was last chosen in (also in the next window), and in the folder of the file named in
    // the box when that exists.
    void importBrowseStartsWhereTheUserWas()
    {
        JournalBooks d;
        QSettings().remove("files/lastFolder");
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QVERIFY(QFileInfo(documents).isDir());
        QTemporaryDir chosen, named;
        const QString file = chosen.filePath("entries.csv");
        const QString other = named.filePath("other.csv");
        for (const QString& path : {file, other}) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("Entry,Date,Description,Account,Line,Amount\n");
        }
        QString shown;
        {
            TfrmImport f{d.w.books(), &d.w};
            f.show();
            answerFileDialog(shown, file);
            f.btnBrowse->click();
            QCOMPARE(canonical(shown), canonical(documents));
            QCOMPARE(canonical(f.edtFile->text()), canonical(file));
        }
        {
            TfrmImport f{d.w.books(), &d.w};
            f.show();
            answerFileDialog(shown, QString());
            f.btnBrowse->click();
            QCOMPARE(canonical(shown), canonical(chosen.path()));
            QVERIFY(f.edtFile->text().isEmpty());
            f.edtFile->setText(other);
            answerFileDialog(shown, QString());
            f.btnBrowse->click();
            QCOMPARE(canonical(shown), canonical(named.path()));
            QCOMPARE(f.edtFile->text(), other);
        }
        // A remembered folder that is gone: the documents folder again.
        chosen.remove();
        TfrmImport f{d.w.books(), &d.w};
        f.show();
        answerFileDialog(shown, QString());
        f.btnBrowse->click();
        QCOMPARE(canonical(shown), canonical(documents));
    }
};

QTEST_MAIN(TestFileNames)
#include "tst_filenames.moc"
