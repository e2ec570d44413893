#pragma once
// Writes a language file that holds every translatable text of the program's
// forms as they carry it now, keyed as TranslateForm reads it, with the
// message texts of the shipped "Constants.ini".  Translators start a new
// language from it.  A developer function: the program offers it only to a
// developer (see the main window's start-up).

#include <QString>

#include <span>

class QObject;
class QWidget;

namespace wzk {

class IniFile;

// A dialog the program builds anew each time it shows it: the template
// makes one (a section no form shown holds yet) and frees it after.
struct TTemplateForm {
    const char16_t* Section = nullptr;
    QWidget* (*Make)();
};

// The program makes most of its forms when they are first used; the
// start-up installs the function that makes every one of them and the list
// of the dialogs made each time, so that a template covers them all, not
// only the forms made so far.
void SetTemplateFormMaker(void (*makeEveryForm)(), std::span<const TTemplateForm> (*passingForms)() = nullptr);

// Writes the template into the file at path; entries the file held before and
// that no form writes again stay.  False when the file could not be written.
bool WriteTranslationTemplate(const QString& path);
// The template for the user's own language, written only when that is the
// configured interface language (Allgemein/LangName).
bool WriteTemplateForUserLanguage();
// The entries of the components below owner into the section of the form.
void WriteComponentTemplate(IniFile& ini, const QString& section, QObject* owner);
// One entry, escaped, when the value holds a letter and the key does not
// begin with "_".
void WriteTemplateEntry(IniFile& ini, const QString& section, const QString& key, const QString& value);

}  // namespace wzk
