/*
 * Moves edits between the person editor's fields and the record tree, and works out what the
 * editor shows for a given mode, page or fact. BeginShow adds empty lines to the record for
 * completion and remembers them; StoreFactInput writes one fact's fields back; StorePerson runs
 * the window's callbacks, tidies the record and hands a changed person on. The Modified flag of
 * the person links these steps: real changes set it, and StorePerson reads it to decide whether
 * empty facts are removed and the person is stored. Callbacks and messages can lead back into the
 * editor, so storing_ and Navigating turn nested calls away.
 */
#include "core/PersonEditorState.h"
#include "core/CopyData.h"

#include "core/EditorMoves.h"

#include "core/AllData.h"
#include "core/CallNames.h"
#include "core/Family.h"
#include "core/Godparents.h"
#include "core/ListItems.h"
#include "core/MyData.h"
#include "core/NaviCache.h"
#include "core/Names.h"
#include "core/Person.h"
#include "core/PersonMaintenance.h"
#include "core/PersonList.h"
#include "core/PersonNames.h"
#include "core/PlaceIndex.h"
#include "core/NodeSearch.h"
#include "core/NodeUtils.h"
#include "core/RecordHelpers.h"
#include "core/TagInfo.h"
#include "core/ValueTexts.h"
#include "dates/DateInput.h"
#include "dates/DateKeywords.h"
#include "dates/DateValues.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/Optionen.h"
#include "settings/TextLines.h"

#include <QSet>

#include <algorithm>

namespace wzk {

namespace {

// Returns the button pressed, which callers compare with IDYES; purely informative messages ignore
// it.
int Tell(const QString& key, const QString& text, int flags)
{
    UiMessage msg{key, text, QString(), flags, QString()};
    return Ui().ShowMessage(msg);
}

// A write reported to the person: only a change marks it.
void MarkEdited(TPerson* person, bool changed)
{
    if (changed)
        person->SetModified(true);
}

// A missing family counts as not same-sex, so callers may pass the result of FindFamily unchecked.
bool IsSameSexFamily(const TMyData* family)
{
    return family && family->GetValueByPath(u"_TYPE").compare(u"same-sex", Qt::CaseInsensitive) == 0;
}

QString Oneline(QString text, const QString& joint)
{
    return text.replace(QStringLiteral("\r\n"), joint);
}

// Shortening affects only the text shown; the PLAC line in the record keeps its full place.
QString ShownPlace(const TMyData* node)
{
    const QString place = GetPlaceText(node);
    return Options().InputShortenPlaces ? GetFirstPlacePart(place) : place;
}

}  // namespace

QString InputModeKey(int mode)
{
    switch (mode) {
    case imReadOnly:
        return QStringLiteral("IMreadonly");
    case imSimple:
        return QStringLiteral("IMsimple");
    default:
        return QStringLiteral("IMcomplete");
    }
}

// The order here is also the order of the entries in the name type box. NameTypeEntries puts an
// empty entry in front, so the value at index n stands at entry n + 1.
const QStringList& NameTypeValues()
{
    static const QStringList values{
        QStringLiteral("aka"),      QStringLiteral("birth"),     QStringLiteral("immigrant"), QStringLiteral("maiden"),
        QStringLiteral("married"),  QStringLiteral("pseudonym"), QStringLiteral("religious"), QStringLiteral("adoption"),
        QStringLiteral("divorce"),  QStringLiteral("estate"),    QStringLiteral("unified"),   QStringLiteral("variant"),
        QStringLiteral("called"),   QStringLiteral("sort"),      QStringLiteral("byname"),    QStringLiteral("patronym"),
        QStringLiteral("probably"), QStringLiteral("change")};
    return values;
}

QString NameTypeText(const QString& value)
{
    return TranslateKey(QStringLiteral("GEDCOM.NAME.TYPE.") + value);
}

// Reverses NameTypeText for the language in use. The comparison is exact, and a text that matches
// no translation is returned as it is, so a type of the file's own survives being shown and
// stored.
QString NameTypeValue(const QString& shownText)
{
    for (const QString& v : NameTypeValues())
        if (NameTypeText(v) == shownText)
            return v;
    return shownText;
}

QStringList NameTypeEntries(const QString& value, int& selected)
{
    QStringList entries{QString()};
    // Zero is the empty entry and also means that no match was found yet. "Birth" matches "birth"
    // despite its case; the list then holds three entries, so selected becomes 2.
    selected = 0;
    for (const QString& v : NameTypeValues()) {
        entries << NameTypeText(v);
        if (!value.isEmpty() && selected == 0 && v.compare(value, Qt::CaseInsensitive) == 0)
            selected = int(entries.size()) - 1;
    }
    // A type outside the table is appended untranslated and selected, otherwise the box would show
    // the empty entry and the next store would write that over the value. With 18 known types it
    // lands at index 19.
    if (!value.isEmpty() && selected == 0) {
        entries << value;
        selected = int(entries.size()) - 1;
    }
    return entries;
}

// An empty date counts as readable, since there is nothing to warn about. A GEDCOM form that
// starts with a parenthesis is a date phrase, which is kept as text and therefore not readable as
// a date.
bool IsReadableHeldDate(const QString& held)
{
    if (held.isEmpty())
        return true;
    const QString gedcom = HeldDateToGedcom(held);
    return !gedcom.startsWith(u'(') && IsValidGedcomDate(gedcom);
}

namespace {
// The texts told as kept: each told once, until a window opens anew.
QSet<QString>& DatesTold()
{
    static QSet<QString> texts;
    return texts;
}
}  // namespace

// After this call a text that was already reported is reported once more when it is next stored.
void ForgetDatesTold() { DatesTold().clear(); }

// Turns the typed text into the form held in the record. Text that can't be read as a date is
// still returned, not refused; the person at the keyboard is only told that it stays text. Because
// it may open a message, call it once per store and keep the result.
QString StoredDateOfBox(const QString& typed)
{
    const QString trimmed = typed.trimmed();
    QString held = NormalizeDateInput(trimmed).trimmed();
    // A phrase typed in parentheses is a date phrase already: held as a
    // file's phrase is (without them, when that writes it back the same),
    // and nothing to tell.
    const bool typedPhrase = trimmed.size() > 1 && trimmed.startsWith(u'(') && trimmed.endsWith(u')');
    // Parentheses are dropped only when writing the inner text gives back exactly what was typed.
    // For "(abc)" of size 5, mid(1, 3) yields "abc"; if that would not be written as "(abc)"
    // again, the normalized text stays.
    if (typedPhrase && HeldDateToGedcom(held) != trimmed) {
        const QString inner = trimmed.mid(1, trimmed.size() - 2).trimmed();
        if (HeldDateToGedcom(inner) == trimmed)
            held = inner;
    }
    if (!typedPhrase && !IsReadableHeldDate(held) && !DatesTold().contains(held)) {
        // Noted before the message opens, so a store of the same date while the message is still
        // up doesn't raise it again.
        DatesTold().insert(held);
        Tell(QStringLiteral("DateKeptAsText"), TranslateKeyText(QStringLiteral("DateKeptAsText"), held),
             MB_OK | MB_ICONINFORMATION);
    }
    return held;
}

// Works tab by tab, each section guarded by its own flag. A refusal returns at once with the field
// to focus, and what earlier sections wrote stays in the node. All refusals come before the family
// changes and the notes, so those run only for input that was accepted.
TFactStoreResult StoreFactInput(TPerson* person, TMyData* node, const TFactInput& in)
{
    TFactStoreResult r;
    if (!in.factsPage || !person || !node)
        return r;
    const QString tag = node->GetTag();
    // Fills in the result and hands it back, so that a check can refuse and leave in one return
    // statement.
    auto refuse = [&](TFactField field) {
        r.ok = false;
        r.focus = field;
        return r;
    };

    if (in.dataTab) {
        // A FACT, IDNO or EVEN with a value says little without its type, so the type is demanded,
        // but only when its box is visible and can be filled. This check precedes the first write
        // to the node.
        if (!in.value.text.isEmpty() && (tag == u"FACT" || tag == u"IDNO" || tag == u"EVEN") && in.type.visible &&
            in.type.text.trimmed().isEmpty()) {
            Tell(QStringLiteral("FieldMustBeFilled"),
                 TranslateKeyText(QStringLiteral("FieldMustBeFilled"), TranslateKey(QStringLiteral("TYPE"))),
                 MB_OK | MB_ICONINFORMATION);
            return refuse(TFactField::Type);
        }
        // Converted before anything is written, because the conversion may open a message.
        const QString date = in.date.Stored() ? StoredDateOfBox(in.date.text) : QString();
        if (in.value.Stored()) {
            // The old value has to be compared before SetValue replaces it; the same pattern
            // returns below wherever a setter's result is not used.
            const bool changed = node->GetValue() != in.value.text;
            node->SetValue(in.value.text);
            MarkEdited(person, changed);
        }
        if (in.date.Stored()) {
            r.dateChanged = node->SetValueByPath(u"DATE", date);
            MarkEdited(person, r.dateChanged);
        }
        // An empty place takes the city of the address tab.
        QString placeText = in.place.text;
        bool placeModified = in.place.modified;
        if (in.place.visible && placeText.trimmed().isEmpty() && in.addressTab && in.otherAddress &&
            in.city.visible && !in.city.text.trimmed().isEmpty()) {
            // Setting the modified flag makes the borrowed city count as typed. With an empty
            // place box and the city "Bonn", PLAC becomes "Bonn" although nobody touched the place
            // box.
            placeText = in.city.text;
            placeModified = true;
        }
        // A visible place is normally written only when modified. A RESI line that has a value is
        // the exception: its place is written even if untouched, and the value tested is the one
        // possibly just stored above.
        const bool placeStored =
            in.place.visible && (placeModified || (tag == u"RESI" && !node->GetValue().isEmpty()));
        if (placeStored) {
            const QString place = placeText.trimmed();
            // Clearing the box removes the PLAC line instead of leaving an empty one. If there was
            // no such line, nothing changes and the person is not marked.
            if (place.isEmpty()) {
                const int at = node->IndexOfChildTag(u"PLAC");
                if (at >= 0) {
                    node->DeleteChildAt(at);
                    MarkEdited(person, true);
                }
            } else {
                MarkEdited(person, node->SetValueByPath(u"PLAC", place));
            }
        }
        if (in.religion.Stored())
            MarkEdited(person, node->SetValueByPath(u"RELI", in.religion.text));
        if (in.type.Stored())
            MarkEdited(person, node->SetValueByPath(u"TYPE", in.type.text));
        if (in.cause.Stored())
            MarkEdited(person, node->SetValueByPath(u"CAUS", in.cause.text));
        // Ticking the box sets the value to Y, and clearing it empties the value, except for EVEN,
        // whose value is left alone. In both cases dateChanged also becomes true when only the
        // value changed, so the caller learns of it through the same flag.
        if (in.noKnownDataVisible) {
            if (in.noKnownData) {
                const bool changed = r.dateChanged || node->GetValue() != u"Y";
                node->SetValue(QStringLiteral("Y"));
                MarkEdited(person, changed);
                r.dateChanged = changed;
            } else if (tag != u"EVEN") {
                const bool changed = r.dateChanged || !node->GetValue().isEmpty();
                node->SetValue(QString());
                MarkEdited(person, changed);
                r.dateChanged = changed;
            }
        }
        // Clearing the box deletes AGE only if it holds STILLBORN, so any other recorded age is
        // left in place.
        if (in.stillbornVisible) {
            const bool has = ContainsExactTagValue(node, QStringLiteral("AGE"), QStringLiteral("STILLBORN"));
            if (in.stillborn && !has) {
                node->SetValueByPath(u"AGE", QStringLiteral("STILLBORN"));
                MarkEdited(person, true);
            } else if (!in.stillborn && has) {
                node->DeleteByPath(u"AGE");
                MarkEdited(person, true);
            }
        }
    }

    if (in.assoTab) {
        // An association with content but no relation can only be completed or deleted. The
        // default button is No, so a hasty Enter keeps the line and puts the focus on the
        // relation.
        if (!IsEmpty(node) && in.relation.text.trimmed().isEmpty()) {
            const int answer = Tell(QStringLiteral("FieldMustBeFilledDelCancel"),
                                    TranslateKeyText(QStringLiteral("FieldMustBeFilledDelCancel"),
                                                     TranslateKey(QStringLiteral("RELA"))),
                                    MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
            if (answer != IDYES)
                return refuse(TFactField::Relation);
            TMyData* parent = node->GetParent();
            if (parent) {
                parent->DeleteChildAt(parent->IndexOfChild(node));
                MarkEdited(person, true);
            }
            // Leave right away: the later sections would otherwise write to a node that was just
            // taken out of its record. The caller must drop its own pointer to the node when it
            // sees factDeleted.
            r.factDeleted = true;
            return r;
        }
        // A relation text alone is not enough; it needs a linked person to refer to.
        if (!in.relation.text.trimmed().isEmpty() && in.relationPersonId.isEmpty()) {
            Tell(QStringLiteral("NoPersonEntered"), TranslateKey(QStringLiteral("NoPersonEntered")),
                 MB_OK | MB_ICONINFORMATION);
            return refuse(TFactField::Relation);
        }
        if (in.relation.Stored())
            MarkEdited(person, SetAssociationRelation(node, in.relation.text));
    }

    // Codes outside 1 to 3 are ignored, which covers an input without a choice. Code 3 is written
    // too, but sexChanged stays false for it, since the families can be adjusted only to sex 1 or
    // 2.
    if (in.sexTab && in.sexCode >= 1 && in.sexCode <= 3 && SexCodeFromGedcom(node->GetValue()) != in.sexCode) {
        MarkEdited(person, person->SetValueByPath(QStringLiteral("SEX"), SexCodeToGedcom(in.sexCode)));
        r.sexChanged = person->GetSex() == 1 || person->GetSex() == 2;
    }

    if (in.nameTab) {
        QString given = in.givenNames.text;
        bool givenModified = in.givenNames.modified;
        const QString call = in.callName.text.trimmed();
        // With this option an empty given name is filled from the call name, which then passes the
        // test below. The test looks for a case-sensitive part of the text, so "Ann" is accepted
        // within "Anna Maria". Refusing here leaves the name line untouched.
        if (Options().RufnameInVornamen && !call.isEmpty()) {
            if (given.trimmed().isEmpty()) {
                given = call;
                givenModified = true;
            }
            if (!given.contains(call)) {
                const QString text =
                    JoinNonEmpty(TranslateKeyText2(QStringLiteral("RufnameMustPartOfGivenNames"), call, given),
                                 TranslateKey(QStringLiteral("AcceptAnyway")), QStringLiteral("\n\n"));
                if (Tell(QStringLiteral("RufnameMustPartOfGivenNames"), text, MB_YESNO | MB_ICONQUESTION) != IDYES)
                    return refuse(TFactField::CallName);
            }
        }
        // Built from the modified flags, not from a comparison of values, so retyping the same
        // name also counts. The name type takes no part in it.
        r.nameChanged = in.surname.modified || givenModified || in.callName.modified || in.nickname.modified ||
                        in.prefix.modified || in.suffix.modified || in.surnamePrefix.modified ||
                        in.marriedName.modified;
        const struct {
            const TEditField& field;
            const char16_t* path;
        } parts[] = {{in.surname, u"SURN"}, {in.nickname, u"NICK"}, {in.prefix, u"NPFX"},
                     {in.suffix, u"NSFX"},  {in.surnamePrefix, u"SPFX"}};
        for (const auto& p : parts)
            if (p.field.Stored())
                MarkEdited(person, node->SetValueByPath(QStringView(p.path), p.field.text));
        // Uses the local copy, because the given name may have been filled from the call name
        // while the box itself was never edited.
        if (in.givenNames.visible && givenModified)
            MarkEdited(person, node->SetValueByPath(u"GIVN", given));
        if (in.callName.Stored()) {
            const bool changed = GetCallName(node) != in.callName.text;
            SetCallName(node, in.callName.text);
            MarkEdited(person, changed);
        }
        if (in.marriedName.Stored()) {
            const bool changed = GetMarriedName(node) != in.marriedName.text;
            SetMarriedName(node, in.marriedName.text);
            MarkEdited(person, changed);
        }
        // Written whenever the box is visible, without asking whether it was edited; the result of
        // SetValueByPath decides if the person is marked.
        if (in.nameType.visible)
            MarkEdited(person, node->SetValueByPath(u"TYPE", NameTypeValue(in.nameType.text)));
        // A typed name may move the person in the name-ordered list.
        if (r.nameChanged && PersonListAnchor)
            RepositionPersonInList(person);
    }

    if (in.privacyVisible)
        MarkEdited(person, SetPrivate(node, in.privacy));

    if (in.addressTab) {
        // When the node is the ADDR line itself, the street goes through its parent while the city
        // and the other parts sit directly below the node. For a RESI node the city goes to
        // ADDR.CITY; for an ADDR node it goes to CITY.
        const bool addressLine = IsAddressLine(node);
        TMyData* target = addressLine ? node->GetParent() : node;
        if (in.street.Stored()) {
            const bool changed = GetAddress(target) != in.street.text;
            SetAddress(target, in.street.text);
            MarkEdited(person, changed);
        }
        if (in.otherAddress) {
            const struct {
                const TEditField& field;
                const char16_t* own;
                const char16_t* below;
            } parts[] = {{in.city, u"CITY", u"ADDR.CITY"},
                         {in.postcode, u"POST", u"ADDR.POST"},
                         {in.state, u"STAE", u"ADDR.STAE"},
                         {in.country, u"CTRY", u"ADDR.CTRY"}};
            for (const auto& p : parts)
                if (p.field.Stored())
                    MarkEdited(person, node->SetValueByPath(QStringView(addressLine ? p.own : p.below), p.field.text));
        }
    }

    if (in.contactTab) {
        const bool addressLine = in.addressTab && IsAddressLine(node);
        TMyData* target = addressLine ? node->GetParent() : node;
        if (in.phone.Stored())
            MarkEdited(person, target->SetValueByPath(u"PHON", in.phone.text));
        if (in.fax.Stored())
            MarkEdited(person, target->SetValueByPath(u"FAX", in.fax.text));
        if (in.email.Stored()) {
            MarkEdited(person, target->SetValueByPath(u"EMAIL", in.email.text));
            if (addressLine) {
                // The EMAL line beside the address goes once EMAIL is stored, so the address isn't
                // kept twice under two tags.
                const int at = target->IndexOfChildTag(u"EMAL");
                if (at >= 0) {
                    target->DeleteChildAt(at);
                    MarkEdited(person, true);
                }
            }
        }
        if (in.website.Stored())
            MarkEdited(person, target->SetValueByPath(addressLine ? u"URL" : u"WWW", in.website.text));
    }

    if (in.godparentsTab && in.godparents.Stored()) {
        const bool changed = GetGodparentsText(node) != in.godparents.text;
        SetGodparentsText(node, in.godparents.text);
        MarkEdited(person, changed);
    }

    // Placed after the last possible refusal, so partners and families are never altered for an
    // input that is sent back. A person with neither children nor families is not asked.
    if (r.sexChanged && (person->ChildCount() > 0 || person->FamilyCount() > 0))
        ApplySexChangeToFamilies(person);

    if (in.notesTab && in.note.Stored()) {
        // With a note line given, the text is stored through that line, not as a NOTE value of
        // this fact.
        if (in.noteLine) {
            const bool changed = GetLinkedText(in.noteLine) != in.note.text;
            SetLinkedText(in.noteLine, in.note.text);
            MarkEdited(person, changed);
        } else {
            MarkEdited(person, node->SetValueByPath(u"NOTE", in.note.text));
        }
    }
    return r;
}

// The parent is part of the condition because callers write to node->GetParent() as soon as this
// returns true.
bool IsAddressLine(const TMyData* node)
{
    return node && node->GetTag() == u"ADDR" && node->GetParent();
}

// Without a node or tag table the default flags are returned. The cast is needed only to call
// GetRoot; nothing is changed.
TFactTabs FactTabsOf(const TMyData* node)
{
    TFactTabs t;
    if (!node || !TagInfo)
        return t;
    const QString key = GetTagWithType(node);
    // A partnership's facts follow the family table.
    const TMyData* root = const_cast<TMyData*>(node)->GetRoot();
    const bool family = root && root->GetTag() == u"FAM";
    auto flag = [&](int position) {
        return family ? TagInfo->FamTagProperty(key, position) : TagInfo->IndiTagProperty(key, position);
    };
    // The numbers are positions in the tag table and have to agree with it; positions 11 and 17
    // are not read here.
    t.value = flag(2);
    t.type = flag(3);
    t.datePlace = flag(4);
    t.name = flag(5);
    t.sex = flag(6);
    t.data = flag(7);
    t.address = flag(8);
    t.contact = flag(9);
    t.godparents = flag(10);
    t.notes = flag(12);
    t.sources = flag(13);
    t.media = flag(14);
    t.cause = flag(15);
    t.religion = flag(16);
    t.privacy = flag(18);
    t.person = flag(19);
    t.more = flag(20);
    t.civilReligious = flag(21);
    return t;
}

// Tells a listed kind of EVEN or FACT from one that exists only in this record. The key joins tag
// and type, and as in FactTabsOf the root decides whether the family or the person table is
// searched.
bool IsKnownUserFactKind(const TMyData* node)
{
    if (!node || !TagInfo || (node->GetTag() != u"EVEN" && node->GetTag() != u"FACT") || !node->FindChild(u"TYPE"))
        return false;
    const TMyData* root = const_cast<TMyData*>(node)->GetRoot();
    const bool family = root && root->GetTag() == u"FAM";
    return (family ? TagInfo->FamTags : TagInfo->IndiTags).IndexOfName(GetTagWithType(node)) >= 0;
}

// Expects the person to hold the new sex already, as 1 or 2. One question decides for all
// families: on yes the partners and the HUSB and WIFE lines follow, on no each couple now of equal
// sex may be marked as a same-sex partnership instead.
void ApplySexChangeToFamilies(TPerson* person)
{
    const int sex = person->GetSex();
    const bool follow = Tell(QStringLiteral("ChangeGenderAtRelatives"),
                             TranslateKey(QStringLiteral("ChangeGenderAtRelatives")),
                             MB_YESNO | MB_ICONQUESTION) == IDYES;
    for (int i = 0; i < person->FamilyCount(); ++i) {
        TPerson* partner = person->GetSpouse(i);
        TMyData* family = person->FindFamily(i);
        if (!follow) {
            if (partner && family && !IsSameSexFamily(family) && partner->GetSex() == sex) {
                const QString text = GetPersonDisplayNameOpt(person, false) + u'\n' +
                                     GetPersonDisplayNameOpt(partner, false) + QStringLiteral("\n\n") +
                                     TranslateKey(QStringLiteral("SameSexPartnership"));
                if (Tell(QStringLiteral("SameSexPartnership"), text, MB_YESNO | MB_ICONQUESTION) == IDYES)
                    MarkEdited(person, family->SetValueByPath(u"_TYPE", QStringLiteral("same-sex")));
            }
            continue;
        }
        // The partner is a record of its own, so it gets its own change date and modified mark;
        // marking the edited person would not cover it.
        auto setPartnerSex = [&](int code) {
            if (partner && partner->GetSex() != code) {
                partner->SetSex(code);
                partner->TouchChangeDate();
                partner->SetModified(true);
                ForgetNaviPicture(partner);  // the silhouette of the other sex
            }
        };
        // In a same-sex family the partner takes over the new sex, and the HUSB and WIFE lines
        // stay as they are.
        if (IsSameSexFamily(family)) {
            setPartnerSex(sex);
            continue;
        }
        setPartnerSex(sex == 1 ? 2 : 1);
        if (!family)
            continue;
        const QString own = person->XrefId;
        const QString other = partner ? partner->XrefId : QString();
        // If person I1 changes to sex 2 and the partner is I2, HUSB becomes I2 and WIFE becomes
        // I1. Without a partner the other role's line is deleted, otherwise the person would
        // remain listed in the old role as well.
        const QString& husb = sex == 1 ? own : other;
        const QString& wife = sex == 1 ? other : own;
        for (const auto& [tag, id] : {std::pair{u"HUSB", husb}, std::pair{u"WIFE", wife}}) {
            if (id.isEmpty())
                MarkEdited(person, family->DeleteByPath(QStringView(tag)));
            else
                MarkEdited(person, family->SetValueByPath(QStringView(tag), id));
        }
    }
}

// The kind of value is decided first, then the tag, and the general form comes last. Reordering
// the tests would change the text, for instance for a DEAT with the value Y, which shows place and
// cause.
QString FactValueText(const TMyData* node)
{
    if (!node)
        return {};
    const QString& tag = node->GetTag();
    switch (node->ValueKind) {
    case vkSex:
        return GetSexDisplayText(node->GetValue());
    case vkQuality:
        return GetQualityDisplayText(node->GetValue());
    case vkPersonLink:
        if (TPerson* p = AllData ? AllData->GetPerson(node->GetValue()) : nullptr)
            return GetPersonDisplayNameOpt(p, false);
        // A link that leads to no known person shows its raw value, with line breaks turned into
        // bars to fit one line.
        return Oneline(node->GetValue(), QStringLiteral("|"));
    default:
        break;
    }
    if (tag == u"NAME")
        return BuildNameText(node, false, false, false, false);
    if (tag == u"RESI")
        return JoinWithComma(ShownPlace(node), Oneline(GetAddress(node), QStringLiteral(", ")));
    if (tag == u"DEAT")
        return JoinNonEmpty(ShownPlace(node), node->GetValueByPath(u"CAUS"), QStringLiteral("; "));
    if (tag == u"INDI")
        return {};
    // Y only states that the event took place, so it is left out and the place stands alone.
    if (node->GetValue().compare(u"Y", Qt::CaseInsensitive) == 0)
        return ShownPlace(node);
    return JoinNonEmpty(node->GetValue(), ShownPlace(node), QStringLiteral("; "));
}

// The life course is the one page present in every mode, which is why OpenAtPageIndex can fall
// back on it. Read-only mode has no other page.
bool EditorPageInMode(int page, int mode)
{
    switch (page) {
    case epBasics:
        return mode == imSimple;
    case epFacts:
    case epParents:
    case epPartners:
    case epTasks:
        return mode == imComplete;
    case epNotes:
    case epSources:
    case epMedia:
        return mode != imReadOnly;
    case epLifeCourse:
        return true;
    default:
        return false;
    }
}

// Returns -1 for read-only mode and for unknown codes, meaning that no particular page is asked
// for.
int OpenAtPageIndex(int code, int mode)
{
    if (mode == imReadOnly)
        return -1;
    int page = -1;
    switch (code) {
    case 1:
    case 10:
        page = mode == imSimple ? epBasics : epFacts;
        break;
    case 2:
    case 21:
    case 22:
        page = epParents;
        break;
    case 3:
        page = mode == imSimple ? epBasics : epPartners;
        break;
    case 6:
        page = epNotes;
        break;
    case 7:
        page = epSources;
        break;
    case 8:
        page = epMedia;
        break;
    case 9:
        page = epTasks;
        break;
    case 11:
        page = epLifeCourse;
        break;
    default:
        return -1;
    }
    // A page missing from the mode is replaced by one that exists. Code 9 asks for the tasks,
    // which simple mode lacks, so it opens the basics there.
    if (!EditorPageInMode(page, mode))
        page = EditorPageInMode(epBasics, mode) ? int(epBasics) : int(epLifeCourse);
    return page;
}

// Climbs until the parent is the root. In INDI, BIRT, SOUR, PAGE the PAGE line leads to BIRT; the
// root itself and null give nullptr.
TMyData* LevelOneLine(TMyData* node)
{
    if (!node || !node->GetParent())
        return nullptr;
    while (node->GetParent()->GetParent())
        node = node->GetParent();
    return node;
}

// An OBJE directly below a SOUR belongs to the sources tab, so its parent decides. All four
// contact tags share the tab named PHON, and an empty result means no special tab.
QString OpenAtFactTab(const TMyData* record)
{
    if (!record)
        return {};
    const QString& tag = record->GetTag();
    if (tag == u"OBJE")
        return record->GetParent() && record->GetParent()->GetTag() == u"SOUR" ? QStringLiteral("SOUR") : tag;
    if (tag == u"SOUR" || tag == u"NOTE" || tag == u"ADDR" || tag == u"_GODP")
        return tag;
    if (tag == u"PHON" || tag == u"EMAIL" || tag == u"FAX" || tag == u"WWW")
        return QStringLiteral("PHON");
    return {};
}

// Adding 0.5 before the cut rounds a non-negative size to the nearest pixel: 5 units at 120 dpi
// are 6.25 and give 6.
int ScaledFrom96(int units, int dpi)
{
    return int(double(dpi) * units / 96.0 + 0.5);
}

// A dpi of zero or less returns the pixels unchanged, which avoids the division. At 120 dpi, 7
// pixels are 5.6 units and give 6.
int ScaledTo96(int pixels, int dpi)
{
    return dpi > 0 ? int(pixels * 96.0 / dpi + 0.5) : pixels;
}

// Handles one axis per call. With main start 200, offset 50 and a desktop from 0 to 1920 the start
// is 250; on a work area of 1000 a window of size 800 moves back to 200. The lower bound is
// applied last, so a window larger than the work area begins at its start and runs over the far
// end.
int EditorWindowStart(int offset, int mainStart, int size, int deskStart, int deskSize, bool onMonitor,
                      int workStart, int workSize)
{
    // At least 100 pixels of the window stay on the desktop.
    int start = std::max(deskStart, std::min(mainStart + offset, deskStart + deskSize - 100));
    if (onMonitor)
        start = std::max(workStart, std::min(start, workStart + workSize - size));
    return start;
}

TListButtonStates ListButtonStates(int count, int selected, bool listVisible)
{
    TListButtonStates s;
    // A selection outside the list counts as none, which can happen after entries were deleted.
    // With three entries and the first selected, down is enabled and up is not.
    const int i = selected >= 0 && selected < count ? selected : -1;
    s.upEnabled = count >= 2 && i >= 1;
    s.downEnabled = count >= 2 && i >= 0 && i < count - 1;
    s.upVisible = s.downVisible = count > 1;
    s.deleteEnabled = s.copyEnabled = count >= 1 && i >= 0;
    s.deleteVisible = s.copyVisible = listVisible && count >= 1;
    return s;
}

// ---- the editor state ------------------------------------------------------------------------

void TPersonEditorState::AddFavourite(TMyData* root, const QString& entry, bool person)
{
    // An entry is a tag or a tag and type split at the first dot, so "EVEN.a.b" means EVEN with
    // type "a.b". Nothing is added if the record already has such a line. Added lines go into
    // offered_, which lets RemoveUntouchedOfferedLines find them again.
    const int dot = entry.indexOf(u'.');
    const QString tag = dot < 0 ? entry : entry.left(dot);
    const QString type = dot < 0 ? QString() : entry.mid(dot + 1);
    TMyData* line = nullptr;
    if (type.isEmpty()) {
        if (root->FindChild(tag))
            return;
        line = root->AddChildByPath(tag, QString());
    } else {
        if (FindChildContaining(root, tag, QStringLiteral("TYPE"), type))
            return;
        line = root->AddChildByPath(tag, QString());
        if (line)
            line->AddChildByPath(u"TYPE", type);
    }
    Q_UNUSED(person);
    if (line)
        offered_ << line;
}

int TPersonEditorState::BeginShow(TPerson* person)
{
    // Keeps the counter within 0 to 255; after 255 it starts again at 0.
    ShowCount = (ShowCount + 1) % 256;
    // Lines offered to another person go when it is left; shown again (a
    // mode change) the person keeps its own until the next tidying store.
    if (CurrentPerson != person)
        RemoveUntouchedOfferedLines();
    // Must follow the removal above, which searches the records of the person still current. The
    // selections are dropped because they point into the tree of the person being left.
    CurrentPerson = person;
    SelectedFact = nullptr;
    SelectedSpouseFact = nullptr;
    if (!person)
        return ShowCount;
    // The SEX line is offered in every mode and even to a blank person; like other offered lines
    // it goes again if it stays empty.
    if (!person->Data->FindChild(u"SEX"))
        offered_ << person->Data->AddChildByPath(u"SEX", QString());
    if (person->IsBlank())
        return ShowCount;
    // From here on Modified stands for changes made while the person is shown, which is what
    // StorePerson goes by.
    person->ClearModified();
    if (InputMode == imComplete && TagInfo) {
        for (const QString& e : TagInfo->IndiFavTags)
            if (!e.trimmed().isEmpty())
                AddFavourite(person->Data, e.trimmed(), true);
        // Families whose record is missing are left to the link repair:
        // showing a person never creates records.
        for (int i = 0; i < person->FamilyCount(); ++i)
            if (TMyData* family = person->FindFamily(i))
                for (const QString& e : TagInfo->FamFavTags)
                    if (!e.trimmed().isEmpty())
                        AddFavourite(family, e.trimmed(), false);
    }
    if (InputMode == imComplete)
        SelectedFact = RememberedFact();
    return ShowCount;
}

// Tries the tag selected at the last store, then NAME, then the first line, so moving from person
// to person stays on the same kind of fact where there is one.
TMyData* TPersonEditorState::RememberedFact() const
{
    if (!CurrentPerson)
        return nullptr;
    const TMyData* root = CurrentPerson->Data;
    if (!RememberedFactTag.isEmpty())
        if (TMyData* n = root->FindChild(RememberedFactTag))
            return n;
    if (TMyData* n = root->FindChild(u"NAME"))
        return n;
    return root->ChildCount() > 0 ? root->GetChild(0) : nullptr;
}

void TPersonEditorState::RemoveUntouchedOfferedLines()
{
    // The lines may have been deleted or filled meanwhile: each is looked for
    // among the children of its record before it is touched.
    QList<TMyData*> roots;
    if (CurrentPerson) {
        roots << CurrentPerson->Data;
        for (int i = 0; i < CurrentPerson->FamilyCount(); ++i)
            if (TMyData* f = CurrentPerson->FindFamily(i))
                roots << f;
    }
    for (int k = offered_.size() - 1; k >= 0; --k) {
        TMyData* line = offered_[k];
        for (TMyData* root : roots) {
            const int at = root->IndexOfChild(line);
            if (at < 0)
                continue;
            // Only a line without value and content is deleted. The selections are cleared first,
            // since they would otherwise point to a deleted line.
            if (line->GetValue().isEmpty() && IsEmpty(line)) {
                if (SelectedFact == line)
                    SelectedFact = nullptr;
                if (SelectedSpouseFact == line)
                    SelectedSpouseFact = nullptr;
                root->DeleteChildAt(at);
            }
            break;
        }
    }
    // Lines that were filled in stay in the record and stop counting as offered, so a later call
    // won't remove them even if they are emptied again.
    offered_.clear();
}

void TPersonEditorState::RemoveEmptyFacts()
{
    // Only after typing: a person stored unchanged keeps its lines as read.
    TMyData* root = CurrentPerson->Data;
    // Runs from the last line to the first, so a deletion doesn't shift the lines still to be
    // looked at. NAME stays even when empty. CurrentPerson must be set.
    for (int i = root->ChildCount() - 1; i >= 0; --i) {
        TMyData* line = root->GetChild(i);
        if (!line || line->GetTag() == u"NAME" || !line->GetValue().isEmpty() || !IsEmpty(line))
            continue;
        // An own event or fact of a chosen kind says that it happened, even
        // without date, place or text.
        if ((line->GetTag() == u"EVEN" || line->GetTag() == u"FACT") &&
            !line->GetValueByPath(u"TYPE").trimmed().isEmpty())
            continue;
        if (SelectedFact == line)
            SelectedFact = nullptr;
        root->DeleteChildAt(i);
    }
}

// False means that nothing was finished: a store is already running, or a callback stopped it.
// Callbacks that are not set are skipped. The page is stored first so that the later checks see
// its input, and the record is tidied only once every check has passed.
bool TPersonEditorState::StorePerson(bool withChecks, bool tidy)
{
    if (storing_)
        return false;
    storing_ = true;
    // The destructor clears the flag on every way out; a return that left it set would block all
    // later stores.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{storing_};

    if (!CurrentPerson) {
        // Storing an empty window makes a new person, listed like any other.
        CurrentPerson = new TPerson(true);
        InsertPersonSorted(CurrentPerson);
    }
    if (Stores.ActivePage && !Stores.ActivePage())
        return false;
    // Here true stops the store, unlike ActivePage, Task and Plausibility, where false does.
    if (withChecks && InputMode == imComplete && CurrentPerson->GetSex() == 0 && Stores.AskMissingSex &&
        Stores.AskMissingSex())
        return false;
    if (Stores.ParentStatus)
        Stores.ParentStatus();
    if (Stores.NotesSourcesMedia)
        Stores.NotesSourcesMedia();
    if (Stores.Task && !Stores.Task())
        return false;
    // What the person holds is offered for completion from now on.
    if (Options().UseLookupLists)
        CurrentPerson->CollectRecordValues();
    if (withChecks && InputMode != imReadOnly && Options().PlausiBeiEingabe && Stores.Plausibility &&
        !Stores.Plausibility())
        return false;
    // The tags are saved before tidying, which may delete the selected line and set its pointer to
    // null. RememberedFact uses the first of them for the next person.
    if (InputMode == imComplete) {
        RememberedFactTag = SelectedFact ? SelectedFact->GetTag() : QString();
        RememberedSpouseFactTag = SelectedSpouseFact ? SelectedSpouseFact->GetTag() : QString();
    }
    if (tidy) {
        RemoveUntouchedOfferedLines();
        if (CurrentPerson->Modified)
            RemoveEmptyFacts();
        // Families left without members or content (after unlinking) go,
        // the last first so that the numbers of the others stay.
        for (int i = CurrentPerson->FamilyCount() - 1; i >= 0; --i) {
            TMyData* family = CurrentPerson->FindFamily(i);
            if (family && IsEmptyFamily(family) && CurrentPerson->DeleteFamily(i))
                CurrentPerson->SetModified(true);
        }
    }
    // Comes after the tidying because deleting an empty family can itself mark the person as
    // modified.
    if (CurrentPerson->Modified)
        StoreChangedPerson(CurrentPerson);
    // Unchanged persons enter the history too, since it records who was visited.
    PushHistory(PersonHistory, CurrentPerson);
    return true;
}

// Asking for the current mode succeeds without storing. Otherwise the person is stored first, and
// a stopped store leaves the mode as it was.
bool TPersonEditorState::ChangeInputMode(int mode)
{
    if (mode == InputMode)
        return true;
    if (storing_ || Navigating)
        return false;
    Navigating = true;
    // Stores with the checks but without tidying, so the same person keeps its offered lines when
    // shown again. The mode is switched only afterwards, because StorePerson reads InputMode for
    // its checks and for the remembered tags.
    const bool stored = StorePerson(true, false);
    if (stored) {
        InputMode = mode;
        Options().InputMode = mode;
    }
    Navigating = false;
    return stored;
}

// Stores nothing, so StorePerson has to run first if edits are to be kept. CurrentPerson stays
// set, and the removal needs it to find the offered lines.
void TPersonEditorState::EndShow()
{
    RemoveUntouchedOfferedLines();
    PersonHistory.clear();
    SelectedFact = nullptr;
    SelectedSpouseFact = nullptr;
}

}  // namespace wzk
