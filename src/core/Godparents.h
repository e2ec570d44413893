#pragma once
// Godparents of a person's event (a christening) and witnesses of a family
// event (a marriage).
//
// A linked godparent or witness is a sub-line of the event whose value is
// that person's xref id; programs write these links in several forms (the
// tables in Godparents.cpp).  One known only by name is free text in lines
// such as "_GODP" or "_WITN".  Each person keeps the lists of the events
// that name it as godparent or witness (TPerson::GodparentRefs and
// WitnessRefs, changed only through the TPerson members declared in
// Person.h); the lists are rebuilt after every read and never point at a
// freed line: destroying a line that a list holds takes it out of every
// list, and destroying a person takes it out of the bookkeeping.
//
// Node operations are free functions taking the node first.

#include <QList>
#include <QString>
#include <QStringView>

// Godparents.h: the godparent and witness link forms (tables in
// Godparents.cpp), counting and finding links, the free texts, and the back-
// reference lists TPerson::GodparentRefs/WitnessRefs. The lists change only
// through the TPerson members (AddGodparentRef, ...); they keep a reverse
// table (line -> persons holding it) and set TMyData::InBackRefs on a held
// line. Destroying a held line (any level, also with TagInfo null) takes it
// out of every list (CoreHooks.LineDestroying); destroying a person deletes
// its link lines and leaves the table (PersonHooks.ReleaseBackRefs, also while
// all data is freed). InstallGodparentHooks() is run at start; fixtures that
// reset the hooks call it. After a read RegisterAllGodparentAndWitnessRefs()
// (or per person RegisterGodparentRefs and per family RegisterWitnessRefs)
// fills the lists. The two editor menus are returned as data (TPersonMenu: tag
// 1/2, items with caption, picture name, number).

namespace wzk {

class TMyData;
class TPerson;

// ---- link forms ---------------------------------------------------------------
// The line has exactly the tag and its subtree (the line itself included,
// FAMS lines followed into their families) holds the sub-tag with the value,
// the value compared as a whole ignoring letter case (ContainsTagValue).
bool LineMatchesForm(const TMyData* line, QStringView tag, const QString& subTag, const QString& value);
// The first direct child with the tag whose subtree holds the sub-tag with
// the value (LineMatchesForm).
TMyData* FindChildContaining(const TMyData* node, const QString& tag, const QString& subTag, const QString& value);
bool IsGodparentLink(const TMyData* line);
// A person's top-level line with this tag may name godparents.
bool TakesGodparentsTag(const QString& tag);
bool IsWitnessLink(const TMyData* line);
// Whether the tag is one a godparent or witness link can carry (ASSO,
// _ASSO, _WTN, _SHAR): the cheap test before the forms are compared.
bool IsPersonLinkFormTag(const QString& tag);

// ---- godparents of an event (the event's own lines only) -----------------------
int CountGodparents(const TMyData* event);
TMyData* GetGodparentLink(const TMyData* event, int i);     // 0-based, line order
TPerson* GetGodparent(const TMyData* event, int i);         // null when the line names nobody
bool HasGodparent(const TMyData* event, const TPerson* person);
// The last godparent link whose value is the person's xref id (exact).
TMyData* FindGodparentLink(const TMyData* event, const TPerson* person);

// ---- witnesses of an event: its own lines, then those of its record ---------------
int CountMarriageWitnesses(const TMyData* event);
TMyData* GetMarriageWitnessLink(const TMyData* event, int i);
TPerson* GetMarriageWitness(const TMyData* event, int i);
bool HasMarriageWitness(const TMyData* event, const TPerson* person);
TMyData* FindMarriageWitnessLink(const TMyData* event, const TPerson* person);

// ---- free texts ------------------------------------------------------------------
QString GetGodparentsText(const TMyData* event);
void SetGodparentsText(TMyData* event, const QString& text);
QString GetWitnessesText(const TMyData* event);
void SetWitnessesText(TMyData* event, const QString& text);
// The values of the direct children with the tag joined with JoinWithComma;
// with a sub-tag only children whose subtree holds it with the value.
QString ListChildValues(const TMyData* node, QStringView tag);
QString ListChildValuesExact(const TMyData* node, QStringView tag, const QString& subTag, const QString& value);
QString ListChildValuesNoCase(const TMyData* node, QStringView tag, const QString& subTag, const QString& value);

// ---- back-references ---------------------------------------------------------------
// Fills the witness lists from one family record; true when an entry was
// recorded (also one that was there already).
bool RegisterWitnessRefs(TMyData* family);
// The after-read pass: every person's godparent links in person-list order,
// then every family record's witness links.
void RegisterAllGodparentAndWitnessRefs();
// The persons whose lists hold the line (for checks and tests).
QList<TPerson*> BackRefHolders(const TMyData* line);

// Installs the services that nodes and persons call (line destroyed, person
// destroyed, link finders); done at program start, and by tests that reset
// the core's hooks.
void InstallGodparentHooks();

// ---- menus of the person editor ------------------------------------------------------
// The items after the menu's fixed title item: caption, the name of the
// picture in the menu's image collection ("user", "user_female",
// "user_silhouette") and the item's number (the position of its entry in the
// reference list).  The widget layer builds the menu from these.
struct TPersonMenuItem {
    QString Caption;
    QString ImageName;
    int Tag = 0;
};
struct TPersonMenu {
    int Tag = 0;  // 1 godchildren, 2 witnessed partnerships
    QList<TPersonMenuItem> Items;
};

}  // namespace wzk
