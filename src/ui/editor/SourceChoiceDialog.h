#pragma once
// The small source chooser the citation commands use while the program has
// no source manager of its own: the list of all source records with a box
// for the title of a new one, or one record's title alone.

#include "ui/editor/FactSourceSheets.h"

class QDialog;

namespace wzk {

// False for cancel; true with the record chosen, made or edited.
bool ChooseSourceRecord(const TFactSourceSheets::TSourceManagerCall& call, TMyData*& chosen);
// The chooser's window, translated, not yet filled (also for the translation
// template): one record's title alone, or the list with a new title.
QDialog* MakeSourceChoiceForm(bool oneRecord);

}  // namespace wzk
