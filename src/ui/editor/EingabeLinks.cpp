// Links of the fact tabs to other things: the events at which the person is
// godparent or witness, the e-mail and web icons of the contact tab, and
// the address completed from the place's record.

#include "ui/editor/EditorIcons.h"
#include "ui/editor/EingabeForm.h"

#include "core/AllData.h"
#include "core/CoreGlobals.h"
#include "core/EventLinks.h"
#include "core/Family.h"
#include "core/Godparents.h"
#include "core/MyData.h"
#include "core/Person.h"
#include "platform/Desktop.h"
#include "services/Language.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>

namespace wzk {

// Opens mail and web addresses through a replaceable function, completes an address from a place's
// record, and leads from the shown person to the events where that person is godparent or witness.
// Reference counts decide which of the two buttons is visible. A click refills one shared menu for
// the button's tag, 1 for godparent and 2 for witness. The chosen entry hands tag and index back,
// from which the event and its person are found, the current person is stored and the target is
// shown.
std::function<void(const QUrl& url)> TEingabeForm::OpenLink = [](const QUrl& url) {
    OpenUrlOrFile(url.toString(QUrl::FullyEncoded));
};

void TEingabeForm::MailLinkClick(const QString& address)
{
    // Text that gives no valid URL makes the click do nothing. OpenLink is tested as well, because
    // calling an empty std::function throws.
    const QUrl url = MailtoUrlFor(address);
    if (url.isValid() && !url.isEmpty() && OpenLink)
        OpenLink(url);
}

void TEingabeForm::WebLinkClick(const QString& address)
{
    const QUrl url = WebUrlFor(address);
    if (url.isValid() && !url.isEmpty() && OpenLink)
        OpenLink(url);
}

void TEingabeForm::CopyPlaceIntoAddress(TDetailSheets& s)
{
    const QString place = s.place->text();
    s.city->setText(place);
    // QLineEdit::setText resets the modified flag, so it is set afterwards to make the new text
    // count as an edit.
    s.city->setModified(true);
    // The place's record adds what it knows; the other boxes keep their text.
    const TPlaceAddress a = AddressFromPlaceRecord(place);
    const std::pair<QLineEdit*, QString> fields[] = {{s.zip, a.Postcode}, {s.state, a.State}, {s.country, a.Country}};
    for (const auto& [box, value] : fields)
        if (!value.isEmpty()) {
            box->setText(value);
            box->setModified(true);
        }
}

// ---- the events at which the person is godparent or witness -------------------------

void TEingabeForm::BuildGodparentAtButtons(QHBoxLayout* row)
{
    m_pateZeugeMenu = new QMenu(this);
    m_pateZeugeMenu->setObjectName(QStringLiteral("PopupMenuPateZeuge"));
    auto button = [&](const char* name, const char* hint, int tag) {
        auto* b = new QToolButton;
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(QString::fromUtf8(hint));
        b->setIcon(EditorTabIcon(QStringLiteral("users_men_women")));
        // Stays hidden until UpdateGodparentAtButtons finds a reference for the current person.
        b->setVisible(false);
        connect(b, &QToolButton::clicked, this, [this, b, tag] {
            FillPateZeugeMenu(tag);
            m_pateZeugeMenu->popup(b->mapToGlobal(QPoint(0, b->height() + 3)));
        });
        row->addWidget(b);
        return b;
    };
    m_godparentAt = button("GodparentAt", "Taufpate bei...", 1);
    m_witnessAt = button("WitnessAt", "Trauzeuge bei...", 2);
}

void TEingabeForm::UpdateGodparentAtButtons()
{
    TPerson* p = m_state.CurrentPerson;
    m_godparentAt->setVisible(p && p->GodparentRefCount() > 0);
    m_witnessAt->setVisible(p && p->WitnessRefCount() > 0);
}

void TEingabeForm::FillPateZeugeMenu(int tag)
{
    m_pateZeugeMenu->clear();
    TPerson* p = m_state.CurrentPerson;
    // The title item: the button's hint, not clickable.
    QAction* title = m_pateZeugeMenu->addAction((tag == 1 ? m_godparentAt : m_witnessAt)->toolTip());
    title->setObjectName(QStringLiteral("_PateZeugeTitle"));
    title->setEnabled(false);
    if (!p)
        return;
    TPersonMenu menu;
    if (tag == 1)
        p->FillGodparentMenu(menu);
    else
        p->FillWitnessMenu(menu);
    for (const TPersonMenuItem& item : menu.Items) {
        QAction* a = m_pateZeugeMenu->addAction(EditorTabIcon(item.ImageName), item.Caption);
        // The item's own Tag, not its position in the menu, is the index that PateZeugeClick
        // passes to the person.
        const int index = item.Tag;
        connect(a, &QAction::triggered, this, [this, tag, index] { PateZeugeClick(tag, index); });
    }
}

void TEingabeForm::PateZeugeClick(int tag, int index)
{
    TPerson* p = m_state.CurrentPerson;
    if (!p)
        return;
    TMyData* event = tag == 1 ? p->GetGodparentRef(index) : p->GetWitnessRef(index);
    const TMyData* record = event ? event->GetParent() : nullptr;
    TPerson* target = nullptr;
    // A godparent event hangs in the record of another person, found by its id. A witness event
    // hangs in a family, which is entered through the husband, or the wife when there is no
    // husband.
    if (record && tag == 1 && AllData)
        target = AllData->GetPerson(record->GetXrefId());
    else if (record && tag == 2)
        target = GetHusband(record) ? GetHusband(record) : GetWife(record);
    // The target is settled before anything is stored, and a failed store keeps the editor on the
    // current person.
    if (!target || !StorePerson(true, true))
        return;
    ShowPerson(target);
    if (tag == 1)
        ShowIndiData(event);
    else
        ShowFamData(event);
}

}  // namespace wzk
