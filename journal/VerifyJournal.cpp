#include "journal/VerifyJournal.h"

#include "context/BookSelection.h"
#include "journal/JournalVerification.h"
#include "standard/Standard.h"

#include <QCoreApplication>
#include <QProgressDialog>

bool verifyJournalEntries(const BookContext& books, QWidget* parent)
{
    if (!books.session.TestSetupAccess())
        return false;
    const int company = books.selection.companyId().value();
    QProgressDialog progress(
        QStringLiteral("Verifying the journal entries of %1…").arg(books.selection.companyText()),
        QStringLiteral("Cancel"), 0, 100, parent);
    progress.setObjectName(QStringLiteral("frmVerifyJournalEntries"));
    progress.setWindowTitle(QStringLiteral("Verify Journal Entries"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    const JournalVerification result
        = JournalVerificationStore::verify(company, [&progress](qint64 checked, qint64 total) {
              progress.setMaximum(int(std::max<qint64>(total, 1)));
              progress.setValue(int(std::min(checked, total)));
              QCoreApplication::processEvents();
              return !progress.wasCanceled();
          });
    progress.reset();
    Boodskap(verificationMessage(result, books.selection.companyText()));
    return true;
}
