/*
 * Runs the journal-chain check for the selected company behind a window-modal progress dialog,
 * then reports the outcome in one message. The store drives the dialog through its progress
 * callback, and the same callback carries the user's cancel back to stop the read.
 */
#include "journal/VerifyJournal.h"

#include "context/BookSelection.h"
#include "journal/JournalVerification.h"
#include "standard/Plural.h"
#include "standard/Standard.h"

#include <QCoreApplication>
#include <QProgressDialog>

bool verifyJournalEntries(const BookContext& books, QWidget* parent)
{
    // Without setup access nothing runs, and false tells the caller the check did not happen.
    if (!books.session.TestSetupAccess())
        return false;
    const int company = books.selection.companyId().value();
    QProgressDialog progress(
        QStringLiteral("Verifying the journal entries of %1…").arg(books.selection.companyText()),
        QStringLiteral("Cancel"), 0, 100, parent);
    progress.setObjectName(QStringLiteral("frmVerifyJournalEntries"));
    progress.setWindowTitle(QStringLiteral("Verify Journal Entries"));
    progress.setWindowModality(Qt::WindowModal);
    // Zero makes the dialog appear at once rather than after Qt's default delay.
    progress.setMinimumDuration(0);
    const JournalVerification result
        = JournalVerificationStore::verify(company, [&progress](qint64 checked, qint64 total) {
              // Clamping to at least 1 keeps the bar from switching to Qt's busy indicator when
              // the company has no entries.
              progress.setMaximum(int(std::max<qint64>(total, 1)));
              progress.setValue(int(std::min(checked, total)));
              // Lets the dialog repaint and register a Cancel click while the stream runs on this
              // thread.
              QCoreApplication::processEvents();
              return !progress.wasCanceled();
          });
    // Hides the dialog before the message box opens.
    progress.reset();
    // With 5 entries checked the count reads "The 4 journal entries before it"; with 2 it is
    // singular, and with 1 nothing is added.
    if (result.cancelled)
        Boodskap(QStringLiteral(
            "Verification cancelled after %1 of %2 %3; no entry checked so far was found changed.")
                     .arg(result.checked)
                     .arg(result.total)
                     .arg(nounFor(
                         result.total, QStringLiteral("journal entry"), QStringLiteral("journal entries"))));
    else if (result.firstAltered)
        Boodskap(QStringLiteral("JE %1 is not as it was saved: its header or lines were changed, or an entry "
                                "before it was removed, after it was saved.")
                     .arg(*result.firstAltered)
            + (result.checked > 2
                    ? QStringLiteral("  The %1 journal entries before it are as they were saved.")
                          .arg(result.checked - 1)
                    : result.checked == 2
                    ? QStringLiteral("  The journal entry before it is as it was saved.")
                    : QString()));
    else
        Boodskap(result.total == 1 ? QStringLiteral("All 1 journal entry of %1 is as it was saved.")
                                         .arg(books.selection.companyText())
                                   : QStringLiteral("All %1 journal entries of %2 are as they were saved.")
                                         .arg(result.total)
                                         .arg(books.selection.companyText()));
    return true;
}
