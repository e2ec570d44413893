#pragma once
// Coded or English values shown in the interface language: the TYPE of a
// name or fact, the relation RELA of an association, the certainty QUAY and
// the ROLE of a citation, the status STAT of a research task.  The texts are
// language keys "GEDCOM.<parent tag>.TYPE.<value>", "GEDCOM.<parent
// tag>.RELA.<value>", "GEDCOM.QUAY.<value>", "GEDCOM.ROLE.<value>",
// "GEDCOM.STAT.<value>"; without a text the stored value is shown.

#include <QString>

// ValueTexts.h: TYPE, RELA, QUAY, ROLE and task-status texts from the keys
// "GEDCOM.<tag>.TYPE.<value>", ...; SetAssociationRelation. Lookups without
// loaded language texts find nothing (not the key).

namespace wzk {

class TMyData;

// The node is a TYPE (RELA) line or a line that may have one; empty without.
QString GetTypeDisplayText(const TMyData* node);
QString GetRelationDisplayText(const TMyData* node);
// Stores the relation of an association line from its shown text (the value
// whose language text it is, else the text as typed); true when it changed.
bool SetAssociationRelation(TMyData* node, const QString& shownText);
QString GetQualityText(const QString& value);
QString GetRoleText(const QString& value);
// The status text of a task ("0" open, "1" completed); empty without STAT.
QString GetTaskStatusText(const TMyData* task);
// 0 open, 1 pending, 2 completed, 99 anything else or no status.
int GetTaskStatusCode(const TMyData* task);

}  // namespace wzk
