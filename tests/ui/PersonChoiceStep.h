#pragma once
// Answering the person choice dialog (TPersSuche3Form) in a ModalScript:
// the person is picked from the list of all persons and confirmed, or the
// dialog is cancelled for none.  What the dialog showed is noted.

#include "ModalScript.h"

#include "ui/search/PersonChoiceForm.h"
#include "ui/search/PersonListModel.h"

#include <QListView>
#include <QTabWidget>

namespace wzk::test {

struct TPersonChoiceSeen {
    QString caption;
    int purpose = -1;
    int shown = 0;
};

inline ModalScript::Step ChoosePersonStep(TPerson* person, TPersonChoiceSeen* seen = nullptr)
{
    return {QStringLiteral("PersSuche3Form"), [person, seen](QWidget* w) {
                auto* form = static_cast<TPersSuche3Form*>(w);
                if (seen) {
                    seen->caption = form->windowTitle();
                    seen->purpose = form->Purpose;
                    ++seen->shown;
                }
                if (!person) {
                    form->reject();
                    return;
                }
                form->FillAllPersons();
                QTabWidget* pages = form->PageControl();
                for (int i = 0; i < pages->count(); ++i)
                    if (pages->widget(i)->isAncestorOf(form->PersonList()))
                        pages->setCurrentIndex(i);
                SelectPersonRow(form->PersonList(), form->Model()->RowOf(person));
                form->accept();
            }};
}

}  // namespace wzk::test
