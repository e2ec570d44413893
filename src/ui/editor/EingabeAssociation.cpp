// The person box of an association fact: a click goes to the person the
// line names, or, while it names nobody, lets the user choose one.

#include "ui/editor/EingabeForm.h"
#include "ui/editor/EditorWidgets.h"

#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/FactEdits.h"
#include "core/MyData.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/RecordHelpers.h"
#include "core/PersonFactModel.h"
#include "core/ValueTexts.h"
#include "services/Language.h"
#include "ui/widgets/SmallForms.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace wzk {

namespace {

TPerson* AssociatedPerson(const TMyData* asso)
{
    return asso && AllData && !asso->GetValue().isEmpty() ? AllData->GetPerson(asso->GetValue()) : nullptr;
}

}  // namespace

void TEingabeForm::BuildAssoChooser()
{
    // The "..." button beside the person box does what a click into it does.
    auto* rows = static_cast<QFormLayout*>(m_assoTab->layout());
    int row = -1;
    QFormLayout::ItemRole role;
    rows->getWidgetPosition(m_assoPerson, &row, &role);
    m_goToAsso = new QToolButton;
    m_goToAsso->setObjectName(QStringLiteral("GoToAssoButton"));
    m_goToAsso->setText(QStringLiteral("..."));
    m_goToAsso->setToolTip(QStringLiteral("gehe zu..."));
    auto* box = new QWidget;
    auto* h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    rows->removeWidget(m_assoPerson);
    h->addWidget(m_assoPerson, 1);
    h->addWidget(m_goToAsso);
    rows->setWidget(row, QFormLayout::FieldRole, box);
    m_addReverseAsso = new QToolButton;
    m_addReverseAsso->setObjectName(QStringLiteral("FactPersonAddAsso"));
    m_addReverseAsso->setText(QStringLiteral("auch bei Bezugsperson eintragen"));
    m_addReverseAsso->setToolTip(QStringLiteral("Beziehung auch bei der anderen Person eintragen"));
    // Its caption is a whole phrase: it gets a row of its own below the person.
    rows->insertRow(row + 1, QString(), m_addReverseAsso);
    connect(m_addReverseAsso, &QToolButton::clicked, this, [this] { FactPersonAddAssoClick(); });
    // Showing a fact fills the box: the buttons follow the line shown.
    connect(m_assoPerson, &QLineEdit::textChanged, this, [this] { UpdateAssoButtons(); });
    m_assoPerson->setCursor(Qt::PointingHandCursor);
    m_assoPerson->installEventFilter(
        new TEventWatch(m_assoPerson, QEvent::MouseButtonRelease, [this] { FactAssoPersonEditClick(); }));
    connect(m_goToAsso, &QToolButton::clicked, this, [this] { FactAssoPersonEditClick(); });
}

void TEingabeForm::FactAssoPersonEditClick()
{
    TPerson* p = m_state.CurrentPerson;
    TMyData* asso = m_state.SelectedFact;
    if (!p || !asso || asso->GetTag() != u"ASSO" || !StoreFact())
        return;
    // A line naming a person opens that person.
    if (TPerson* other = AssociatedPerson(asso)) {
        m_relatives.JumpTo(other);
        return;
    }
    if (ChooseAssociatedPerson(p, asso) == TAssoChoice::Cancelled)
        return;
    ShowFactDetails(asso);
    UpdateAssoButtons();
    m_factModel->Refresh();
}

void TEingabeForm::UpdateAssoButtons()
{
    TMyData* asso = m_state.SelectedFact && m_state.SelectedFact->GetTag() == u"ASSO" ? m_state.SelectedFact : nullptr;
    TPerson* other = AssociatedPerson(asso);
    m_assoPerson->setToolTip(other ? GetPersonNameAndLifeSpan(other) : TranslateKey(QStringLiteral("ChoosePersonByClick")));
    m_addReverseAsso->setEnabled(other && !HasAssociationTo(other, m_state.CurrentPerson));
    m_goToAsso->setEnabled(other != nullptr);
    // Inside a person selection the box leads nowhere.
    m_assoPerson->setEnabled(!PersonSelection);
}

void TEingabeForm::FactPersonAddAssoClick()
{
    TPerson* p = m_state.CurrentPerson;
    TMyData* asso = m_state.SelectedFact;
    if (!p || !asso || asso->GetTag() != u"ASSO" || !StoreFact())
        return;
    TPerson* other = AssociatedPerson(asso);
    if (!other)
        return;
    if (!HasAssociationTo(other, p)) {
        TMyData* back = other->Data->AddChildByPath(u"ASSO", p->XrefId);
        const std::optional<QString> relation = TInputForm::Ask(TranslateKey(QStringLiteral("ASSO")), m_assoRela->text());
        if (!relation) {
            other->Data->DeleteChildAt(other->Data->IndexOfChild(back));
            return;
        }
        SetAssociationRelation(back, *relation);
        other->SetModified(true);
    }
    m_addReverseAsso->setEnabled(false);
}

}  // namespace wzk
