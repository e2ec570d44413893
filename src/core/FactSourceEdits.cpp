/*
 * Moves the contents of the editor's boxes into and out of the record lines below a fact. Whether
 * a citation's value resolves to a source record decides, on reading and on writing, which lines
 * hold its texts. StoreShownCitation runs the whole cycle of creating, storing and dropping an
 * empty line, so its caller must go on with the returned pointer and not the one passed in. A null
 * person is accepted throughout; then simply no person is marked.
 */
#include "core/FactSourceEdits.h"

#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/Family.h"
#include "core/Media.h"
#include "core/MediaLocations.h"
#include "core/MyData.h"
#include "core/Names.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "platform/Paths.h"
#include "platform/PathsFolders.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/AppServices.h"

#include <QFileInfo>

#include <algorithm>

namespace wzk {

namespace {

void MarkChanged(TPerson* person, bool changed)
{
    if (changed && person)
        person->SetModified(true);
}

// An xref without a matching record gives null, as does a missing AllData. Such a citation is then
// handled as a text citation whose text is the xref itself.
const TMyData* SourceRecordOf(const TMyData* citation)
{
    if (!citation || !AllData || !coretext::IsXref(citation->GetValue()))
        return nullptr;
    return AllData->GetRecord(QStringLiteral("SOUR"), citation->GetValue());
}

bool AskYesNo(const QString& key, const QString& text)
{
    // "No" is the default button, so a hasty Enter changes nothing.
    return ShowMessageBox(text, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, key) == IDYES;
}

}  // namespace

// ---- citations ------------------------------------------------------------------------

bool IsLinkedCitation(const TMyData* citation) { return SourceRecordOf(citation) != nullptr; }

int CitationQualityEntry(const TMyData* citation)
{
    const QString quay = citation ? citation->GetValueByPath(u"QUAY").trimmed() : QString();
    if (quay.isEmpty())
        return 0;
    // The box entry is one above the stored number: "2" gives 3, and "7" is limited to 3 and gives
    // 4. Text that is no number converts to 0 and gives entry 1, while entry 0 is kept for a
    // missing or blank QUAY.
    return std::clamp(quay.toInt(), 0, 3) + 1;
}

QString CitationListText(const TMyData* citation)
{
    const TMyData* record = SourceRecordOf(citation);
    const QString text = record ? record->GetValueByPath(u"TITL") : citation ? citation->GetValue() : QString();
    return text.trimmed().isEmpty() ? QStringLiteral("...") : text;
}

TCitationInput ReadCitation(const TMyData* c)
{
    TCitationInput in;
    if (!c)
        return in;
    if (const TMyData* record = SourceRecordOf(c)) {
        in.text = record->GetValueByPath(u"TITL");
        in.page = c->GetValueByPath(u"PAGE");
        in.date = c->GetValueByPath(u"DATA.DATE");
        in.web = c->GetValueByPath(u"_LINK");
        in.quote = c->GetValueByPath(u"DATA.TEXT");
    } else {
        in.text = c->GetValue();
        in.quote = JoinChildValues(c, u"TEXT");
    }
    in.note = GetLinkedText(c->FindChild(u"NOTE"));
    in.quality = CitationQualityEntry(c);
    return in;
}

bool StoreCitationInput(TPerson* person, TMyData* c, const TCitationInput& in)
{
    if (!c)
        return false;
    bool any = false;
    // Takes the result of a write that has already run, so an earlier change never keeps a later
    // box from being written.
    auto write = [&](bool changed) {
        MarkChanged(person, changed);
        any = any || changed;
    };
    // The text box is not written for a linked citation: it shows the title of the source record,
    // which other citations may share.
    if (IsLinkedCitation(c)) {
        write(c->SetValueByPath(u"PAGE", in.page));
        write(c->SetValueByPath(u"DATA.DATE", in.date));
        write(c->SetValueByPath(u"DATA.TEXT", in.quote));
    } else {
        // Compared before the value is set; afterwards the two would always be equal.
        write(c->GetValue() != in.text);
        c->SetValue(in.text);
        write(SetSingleChild(c, QStringLiteral("TEXT"), in.quote));
    }
    TMyData* note = c->FindChild(u"NOTE");
    // An existing note is written even with empty text, so that clearing the box takes effect. A
    // new NOTE line is made only when there is text for it.
    if (note || !in.note.isEmpty()) {
        if (!note)
            note = c->ForcePath(u"NOTE");
        write(GetLinkedText(note) != in.note);
        SetLinkedText(note, in.note);
    }
    if (IsLinkedCitation(c))
        write(c->SetValueByPath(u"_LINK", in.web));
    // The reverse of CitationQualityEntry: entry 3 stores "2", anything above 4 stores "3", and
    // entry 0 removes the line.
    if (in.quality <= 0)
        write(c->DeleteByPath(u"QUAY"));
    else
        write(c->SetValueByPath(u"QUAY", QString::number(std::min(in.quality, 4) - 1)));
    return any;
}

TMyData* AddCitation(TMyData* fact) { return fact ? fact->ForcePath(u"SOUR") : nullptr; }

void DeleteCitation(TPerson* person, TMyData* citation)
{
    TMyData* fact = citation ? citation->GetParent() : nullptr;
    if (!fact)
        return;
    // Asked before the deletion, because the citation must not be read after it.
    MarkChanged(person, !IsEmpty(citation));
    fact->DeleteChildAt(fact->IndexOfChild(citation));
}

// Marks no person, unlike DeleteCitation, since nothing with content is lost. After true the
// pointer must not be used again.
bool DropEmptyCitation(TMyData* citation)
{
    TMyData* fact = citation ? citation->GetParent() : nullptr;
    if (!fact || !IsEmpty(citation))
        return false;
    fact->DeleteChildAt(fact->IndexOfChild(citation));
    return true;
}

bool StoreCitationText(TPerson* person, TMyData* citation, const QString& text)
{
    if (!citation || IsLinkedCitation(citation) || citation->GetValue() == text)
        return false;
    citation->SetValue(text);
    MarkChanged(person, true);
    // The data are marked directly too, so the change counts even without a person.
    SetDataModified(true);
    return true;
}

TMyData* StoreShownCitation(TPerson* person, TMyData* fact, TMyData* citation, const TCitationInput& in)
{
    if (!citation)
        citation = AddCitation(fact);
    if (!citation)
        return nullptr;
    StoreCitationInput(person, citation, in);
    return DropEmptyCitation(citation) ? nullptr : citation;
}

// ---- media of a fact ------------------------------------------------------------------

bool StoreMediaBoxes(TPerson* person, TMyData* node, int i, const TMediaBoxes& in)
{
    if (i < 0)
        return false;
    if (in.titleModified) {
        if (node)
            SetMediaTitleAt(node, i, in.title);
        MarkChanged(person, true);
    }
    if (!node)
        return in.titleModified;
    if (in.dateVisible && in.dateModified) {
        SetMediaDateAt(node, i, in.date);
        MarkChanged(person, true);
    }
    // The category has no modified flag, so the box is compared with the stored number, which is
    // one lower: entry 3 stores 2, entry 0 stores -1 for none.
    if (in.category != GetMediaCategoryAt(node, i) + 1) {
        SetMediaCategoryAt(node, i, in.category - 1);
        MarkChanged(person, true);
    }
    return in.titleModified;
}

bool RemoveFactMedium(TPerson* person, TMyData* node, int i, bool ask, bool markAlways)
{
    TMyData* line = node ? GetMediaLinkLine(node, i) : nullptr;
    // A link line that is the node itself is no child of it and cannot be removed here.
    if (!line || line == node)
        return false;
    if (ask && !AskYesNo(QStringLiteral("RemoveLink"), TranslateKey(QStringLiteral("RemoveLink"))))
        return false;
    // Comes before the deletion because the path is read from the line. For an xref the path stays
    // empty: the file belongs to the media record, which is kept.
    OfferOwnMediaFileForTrash(coretext::IsXref(line->GetValue()) ? QString() : GetMediaPath(line, 0));
    MarkChanged(person, markAlways || !IsEmpty(line));
    node->DeleteChildAt(node->IndexOfChild(line));
    return true;
}

}  // namespace wzk
