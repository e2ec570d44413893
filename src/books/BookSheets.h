#pragma once
// Personal and family sheets: one sheet per chosen person or partnership,
// each holding all entered data of its subject, in one document with the
// books' page set-up, styles and a header and footer on every page (no
// title page, contents or indexes).  At most kSheetLimit + 1 sheets are
// written; the progress window can cancel a long run.

#include <QList>
#include <QString>

#include <functional>

namespace wzk {

class TDOCXReadWrite;
class TMyData;
class TPerson;

inline constexpr int kSheetLimit = 4000;

struct TSheetRun {
    int Written = 0;
    bool Cut = false;        // the limit stopped it (the warning was shown)
    bool Cancelled = false;  // the progress window's cancel
};

// False after "NoPersonChoosenForPrinting" when the choice is empty (null
// entries do not count); the document is then untouched.
bool CreatePersonalSheets(int target, TDOCXReadWrite* document, const QList<TPerson*>& chosen,
                          TSheetRun* run = nullptr);
bool CreateFamilySheets(int target, TDOCXReadWrite* document, const QList<TMyData*>& chosen,
                        TSheetRun* run = nullptr);

// The book kinds of the book dialog's pages (BookType): 0 ancestor book,
// 1 descendant book, 2 family book.  The proband is not needed for the
// family book.  False when nothing was built.
bool CreateBookOfType(int bookType, int target, TDOCXReadWrite* document, TPerson* proband);

// Writes a built document as DOCX, PDF or text by the file's extension
// (".txt" text, ".pdf" PDF, else DOCX); false with the reason when it cannot
// be written.
bool WriteBookDocumentFile(const TDOCXReadWrite& document, const QString& path, QString* error = nullptr);

// The output dispatch's runners for books and sheets: they build into the
// main window's document and hand it to the document preview (or, for a
// file, the chosen DOCX or PDF).  The window layer fills the hooks.
struct TBookOutputHooks {
    std::function<TDOCXReadWrite*()> Document;       // the main window's document
    std::function<bool(const QString& title)> ShowPreview;
    std::function<QList<TPerson*>()> ChosenPersons;  // personal sheets (null: the current person)
    std::function<QList<TMyData*>()> ChosenFamilies; // family sheets (null: the current person's families)
    // The person question of the ancestor and descendant books, asked for
    // the purpose (1 the youngest person, 2 the oldest); false when
    // cancelled, else the chosen person (null when none was chosen).  Null
    // hook: no question, the books start from the current person.
    std::function<bool(int purpose, TPerson*& person)> AskProband;
    // The printer check of a book for the preview, after the person
    // question; false ends the run without building.  Null: no check.
    std::function<bool()> EnsurePrinter;
};
TBookOutputHooks& BookOutputHooks();
// Builds the request's book (Page: the book type, -1 the stored one) or
// sheets (Page 0 personal, 1 family) and shows or saves it; false when
// nothing was made.  The main window's exceptions are caught here.
struct TOutputRequest;
bool RunBookOutput(const TOutputRequest& request);
// The book or sheets last made for the preview made again for it without
// questions (after the printer setup or the options); false when there is
// none or nothing was made.
bool RerunBookOutput();
// Whether the output last made for the preview is a book (not sheets): its
// persons (work number set) may be saved as a family file of their own.
bool PreviewShowsBook();
// The sheets' runner of the output dispatch (the book dialog owns the
// books' runner and calls RunBookOutput after its OK).
void InstallBookOutputRunners();

}  // namespace wzk
