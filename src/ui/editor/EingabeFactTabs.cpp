// The fact detail tabs of address, contact, godparents, sources, media and
// privacy.  Address, contact, the godparents' text and the privacy mark are
// edited here; the citations, media and godparent persons are shown, their
// lists are edited with their own dialogs.

#include "ui/editor/EingabeForm.h"
#include "ui/editor/MediaThumbs.h"
#include "ui/editor/FactInputBoxes.h"
#include "ui/editor/EditorWidgets.h"
#include "ui/editor/FactSourceSheets.h"
#include "ui/editor/PersonLinkList.h"

#include "core/Godparents.h"
#include "core/Media.h"
#include "core/MyData.h"
#include "core/Names.h"
#include "core/NodeSearch.h"
#include "core/Person.h"
#include "core/PersonNames.h"
#include "services/Language.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace wzk {

namespace {

// The tab widget takes ownership of the new page through addTab, and the page is returned so that
// the caller can put a layout on it. This overload is for pages that exist once in the form; the
// one with a prefix serves sheets that are built from a shared routine.
QWidget* Sheet(QTabWidget* tabs, const char* name, const char* caption)
{
    auto* w = Named(new QWidget, name);
    tabs->addTab(w, QString::fromUtf8(caption));
    return w;
}

// Text put in by the program must not count as an edit, so the box ends up unmodified; only later
// typing sets the flag. textChanged still fires here, and the link buttons on the contact sheet
// depend on that to appear or vanish when another fact is shown.
void Fill(QLineEdit* e, const QString& text)
{
    e->setText(text);
    e->setModified(false);
}

// The flag has to be cleared after setPlainText, because that call emits textChanged and the
// connected handler writes the same flag. In the other order a filled memo could count as touched
// by the user.
void FillMemo(QPlainTextEdit* memo, const QString& text, bool& touched)
{
    memo->setPlainText(text);
    touched = false;
}

// The object name of a sheet's widget for the given prefix: "_AddrPlaceEdit"
// becomes "_SpouseAddrPlaceEdit", "FactSourceList" "SpouseSourceList".
QString DetailName(const QString& prefix, const char* base)
{
    const QString name = QString::fromLatin1(base);
    // Without a prefix the base name stands unchanged, including its leading underscore or "Fact".
    if (prefix.isEmpty())
        return name;
    if (name.startsWith(u'_'))
        return u'_' + prefix + name.mid(1);
    if (name.startsWith(u"Fact"))
        return prefix + name.mid(4);
    // Names with neither mark simply get the prefix in front: "StrassenMemo" with "Spouse" gives
    // "SpouseStrassenMemo".
    return prefix + name;
}

// Returns the concrete widget type, so a widget can be created, named and stored in its typed
// field in one expression.
template <typename W>
W* DetailNamed(W* w, const QString& prefix, const char* base)
{
    w->setObjectName(DetailName(prefix, base));
    return w;
}

QWidget* Sheet(QTabWidget* tabs, const QString& prefix, const char* name, const char* caption)
{
    auto* w = DetailNamed(new QWidget, prefix, name);
    tabs->addTab(w, QString::fromUtf8(caption));
    return w;
}

}  // namespace

// Builds the address and contact pages into s and keeps tabs and place there for the later show
// and collect steps. Several connections capture s by reference, so s must stay at the same
// address for as long as these widgets live. An empty prefix stands for the form's own fact, any
// other for the spouse's side. BuildSourceSheets relies on s.tabs being set here, so it has to run
// afterwards.
void TEingabeForm::BuildAddressSheets(TDetailSheets& s, QTabWidget* tabs, const QString& prefix, QLineEdit* place)
{
    s.tabs = tabs;
    s.place = place;
    // Address: the street lines left, place, postcode, state and country right.
    s.address = Sheet(tabs, prefix, "AddressTabSheet", "Adresse");
    {
        auto* l = new QHBoxLayout(s.address);
        auto* left = DetailNamed(new QWidget, prefix, "AddressPanel");
        auto* ll = new QVBoxLayout(left);
        ll->setContentsMargins(0, 0, 0, 0);
        ll->addWidget(DetailNamed(new QLabel(QStringLiteral("Straße:")), prefix, "StrasseLabel"));
        s.street = DetailNamed(new QPlainTextEdit, prefix, "StrassenMemo");
        // The flag is assigned, not only raised: typing sets it to true, while a change made
        // during m_filling sets it to false.
        connect(s.street, &QPlainTextEdit::textChanged, this, [this, &s] { s.streetTouched = !m_filling; });
        ll->addWidget(s.street);
        // Place, postcode, state and country sit in a panel of their own so that they can be
        // hidden together; CollectDetailSheets asks this panel whether it is hidden.
        s.otherAddress = DetailNamed(new QWidget, prefix, "OtherAddressPanel");
        auto* f = new QFormLayout(s.otherAddress);
        f->setContentsMargins(0, 0, 0, 0);
        s.city = DetailNamed(new QLineEdit, prefix, "_AddrPlaceEdit");
        s.zip = DetailNamed(new QLineEdit, prefix, "_AddrZipEdit");
        s.state = DetailNamed(new QLineEdit, prefix, "_AddrStateEdit");
        s.country = DetailNamed(new QLineEdit, prefix, "_AddrCountryEdit");
        s.placeCopy = DetailNamed(new QToolButton, prefix, "AddrPlaceCopy");
        s.placeCopy->setText(QStringLiteral("Ort hierher kopieren"));
        s.placeCopy->setToolButtonStyle(Qt::ToolButtonTextOnly);
        connect(s.placeCopy, &QToolButton::clicked, this, [&s] { CopyPlaceIntoAddress(s); });
        f->addRow(DetailNamed(new QLabel(QStringLiteral("Ort:")), prefix, "AddrPlaceLabel"), s.city);
        f->addRow(DetailNamed(new QLabel(QStringLiteral("PLZ:")), prefix, "AddrZipLabel"), s.zip);
        f->addRow(DetailNamed(new QLabel(QStringLiteral("Bundesland:")), prefix, "AddrStateLabel"), s.state);
        f->addRow(DetailNamed(new QLabel(QStringLiteral("Land:")), prefix, "AddrCountryLabel"), s.country);
        f->addRow(s.placeCopy);
        s.addrCopy = new QToolButton;
        // The result matches the rule of DetailName: "FactAddrCopy" without a prefix,
        // "SpouseAddrCopy" with "Spouse".
        s.addrCopy->setObjectName(prefix.isEmpty() ? QStringLiteral("FactAddrCopy") : prefix + QStringLiteral("AddrCopy"));
        SetCopyButtonIcon(s.addrCopy);
        s.addrCopy->setToolTip(QStringLiteral("Adresse kopieren"));
        // Which side was meant is worked out now and captured by value, because the prefix
        // reference is no longer valid when the click comes.
        connect(s.addrCopy, &QToolButton::clicked, this, [this, spouse = !prefix.isEmpty()] { FactAddrCopyClick(spouse); });
        f->addRow(s.addrCopy);
        l->addWidget(left, 1);
        l->addWidget(s.otherAddress, 1);
    }
    s.contact = Sheet(tabs, prefix, "ContactTabSheet", "Kontakt");
    {
        auto* f = new QFormLayout(s.contact);
        s.phone = DetailNamed(new QLineEdit, prefix, "_TelefonEdit");
        s.fax = DetailNamed(new QLineEdit, prefix, "_FaxEdit");
        s.email = DetailNamed(new QLineEdit, prefix, "_EmailEdit");
        s.website = DetailNamed(new QLineEdit, prefix, "_WebsiteEdit");
        f->addRow(DetailNamed(new QLabel(QStringLiteral("Telefon:")), prefix, "TelefonLabel"), s.phone);
        f->addRow(DetailNamed(new QLabel(QStringLiteral("Fax:")), prefix, "FaxLabel"), s.fax);
        // The icons beside e-mail and web address open them; shown while the box holds text.
        auto withLink = [&](QLineEdit* box, QToolButton*& link, const char* name, const char* hint, const char* text) {
            auto* row = new QHBoxLayout;
            row->setContentsMargins(0, 0, 0, 0);
            row->addWidget(box, 1);
            // link is a reference to the caller's pointer, so this assignment fills s.mailLink or
            // s.webLink. The click connections further down need those pointers and must therefore
            // follow the withLink calls.
            link = DetailNamed(new QToolButton, prefix, name);
            link->setText(QString::fromUtf8(text));
            link->setToolTip(QString::fromUtf8(hint));
            link->setCursor(Qt::PointingHandCursor);
            // The box starts empty and textChanged fires only on a change, so the initial hidden
            // state has to be set by hand.
            link->setVisible(false);
            row->addWidget(link);
            connect(box, &QLineEdit::textChanged, link, [box, link] { link->setVisible(!box->text().isEmpty()); });
            return row;
        };
        f->addRow(DetailNamed(new QLabel(QStringLiteral("E-Mail:")), prefix, "EmailLabel"),
                  withLink(s.email, s.mailLink, "MailLink", "E-Mail senden", "@"));
        f->addRow(DetailNamed(new QLabel(QStringLiteral("Website:")), prefix, "WebsiteLabel"),
                  withLink(s.website, s.webLink, "WebLink", "Internet aufrufen", "🌐"));
        // The address is read from the box at the moment of the click, so text that has been typed
        // but not yet stored is used as well.
        connect(s.mailLink, &QToolButton::clicked, this, [&s] { MailLinkClick(s.email->text()); });
        connect(s.webLink, &QToolButton::clicked, this, [&s] { WebLinkClick(s.website->text()); });
    }
}

// Requires s.tabs from BuildAddressSheets. The source and media widgets are created by
// TFactSourceSheets; s only keeps pointers to them, so that ShowDetailSheets can switch their tabs
// like the others.
void TEingabeForm::BuildSourceSheets(TDetailSheets& s, const QString& prefix)
{
    // The partnership's own media carry a date.
    s.sourceSheets = new TFactSourceSheets(s.tabs, prefix, !prefix.isEmpty());
    // A callback rather than a fixed pointer, so the sheets get whichever person is current when
    // they ask.
    s.sourceSheets->Person = [this] { return m_state.CurrentPerson; };
    s.sourceSheets->OpenWeb = [](const QString& address) { WebLinkClick(address); };
    s.sourceSheets->SourcesChanged = [this] { ShowSourceTab(); };
    s.sources = s.sourceSheets->SourcesSheet;
    s.sourceList = s.sourceSheets->SourceList;
    s.sourceMemo = s.sourceSheets->SourceMemo;
    s.media = s.sourceSheets->MediaSheet;
    s.mediaList = s.sourceSheets->MediaList;
}

// Pages are appended as they are built, so the order of the steps here sets the order of the tabs.
// m_factTabs, m_place and m_date must exist before this runs, as they are passed on or connected
// here.
void TEingabeForm::BuildMoreFactTabs()
{
    BuildAddressSheets(m_details, m_factTabs, QString(), m_place);
    m_godparentsTab = Sheet(m_factTabs, "GodParentsTabSheet", "Taufpaten");
    {
        m_godparentsTabs = Named(new QTabWidget, "GodParentsPageControl");
        QWidget* text = Sheet(m_godparentsTabs, "TextPatenTabSheet", "Text");
        m_godparentsMemo = Named(new QPlainTextEdit, "Taufpaten");
        connect(m_godparentsMemo, &QPlainTextEdit::textChanged, this,
                [this] { m_godparentsTouched = !m_filling; });
        (new QVBoxLayout(text))->addWidget(m_godparentsMemo);
        QWidget* persons = Sheet(m_godparentsTabs, "PersonenPatenTabSheet", "Personen");
        m_godparents = new TPersonLinkList(persons, "Taufpate");
        m_godparentsList = m_godparents->List;
        (new QVBoxLayout(persons))->addWidget(m_godparents->Widget);
        m_godparents->Person = [this] { return m_state.CurrentPerson; };
        // Hands over the date as it stands in the box, which may differ from the stored one while
        // the user is editing.
        m_godparents->TypedDate = [this] { return m_date->text(); };
        // A jump stores without the checks first.
        m_godparents->JumpTo = [this](TPerson* other) {
            // When StorePerson returns false the jump is dropped and the form stays on the present
            // person.
            if (StorePerson(false, true))
                ShowPerson(other);
        };
        m_godparents->Changed = [this] { UpdateFactTabIcons(m_state.SelectedFact); };
        (new QVBoxLayout(m_godparentsTab))->addWidget(m_godparentsTabs);
    }
    BuildSourceSheets(m_details, QString());
    // Typing a date or place: the unknown mark gives way, and the place can
    // be copied into the address.
    auto dateOrPlaceChanged = [this] {
        // While the form is being filled the boxes change one after the other, and half-filled
        // states must not alter the mark. The copy button is set by ShowDetailSheets in that case.
        if (m_filling)
            return;
        m_details.placeCopy->setEnabled(!m_place->text().isEmpty());
        // Either box is enough. With "1850" as date and no place, the mark is disabled and
        // unchecked; once both are empty it is enabled again, and checked only if the selected
        // fact's value is "Y" or "y".
        const bool known = !m_date->text().isEmpty() || !m_place->text().isEmpty();
        m_noKnownData->setEnabled(!known);
        m_noKnownData->setChecked(!known && m_state.SelectedFact &&
                                  m_state.SelectedFact->GetValue().compare(u"Y", Qt::CaseInsensitive) == 0);
    };
    connect(m_date, &QLineEdit::textChanged, this, dateOrPlaceChanged);
    connect(m_place, &QLineEdit::textChanged, this, dateOrPlaceChanged);
    // Entering an edit puts the caret at the end without selecting; a tab
    // that becomes active gives its first writable edit the focus.
    connect(m_factTabs, &QTabWidget::currentChanged, this, [this] { DetailTabChanged(m_factTabs, m_details); });

    m_privacyTab = Sheet(m_factTabs, "PrivacyTabSheet", "Vertraulich");
    {
        auto* l = new QVBoxLayout(m_privacyTab);
        // Both boxes share the page, but ShowMoreFactTabs shows at most one of them, depending on
        // the row selected.
        m_privacy = Named(new QCheckBox(QStringLiteral("Vertrauliche Daten")), "PrivacyCheckBox");
        m_privacyPerson = Named(new QCheckBox(QStringLiteral("Vertrauliche Person")), "PrivacyPersonCheckBox");
        l->addWidget(m_privacy);
        l->addWidget(m_privacyPerson);
        l->addStretch();
    }
}

// Loads one set of sheets from node, which may be null. Boxes whose tab is switched off are
// emptied rather than left alone, so nothing of the previously shown fact stays behind in them.
void TEingabeForm::ShowDetailSheets(TDetailSheets& s, TMyData* node, const TFactTabs& tabs)
{
    auto show = [&](QWidget* sheet, bool on) { s.tabs->setTabVisible(s.tabs->indexOf(sheet), on); };
    show(s.address, tabs.address);
    show(s.contact, tabs.contact);
    show(s.sources, tabs.sources);
    show(s.media, tabs.media);

    // An ADDR line shows the address of the line it belongs to, with its own
    // place, postcode, state and country; contact data belong there too.
    const bool addressLine = IsAddressLine(node);
    // For an ADDR line the street and contact data are read from its parent, while the place
    // fields come from the line itself.
    const TMyData* owner = addressLine ? node->GetParent() : node;
    auto below = [&](const char16_t* own, const char16_t* under) {
        if (!node)
            return QString();
        // The city of an ordinary fact is found under "ADDR.CITY"; when node is the ADDR line
        // itself, the same value is its direct child "CITY".
        return addressLine ? node->GetValueByPath(QStringView(own)) : node->GetValueByPath(QStringView(under));
    };
    FillMemo(s.street, tabs.address && owner ? GetAddress(owner) : QString(), s.streetTouched);
    Fill(s.city, tabs.address ? below(u"CITY", u"ADDR.CITY") : QString());
    Fill(s.zip, tabs.address ? below(u"POST", u"ADDR.POST") : QString());
    Fill(s.state, tabs.address ? below(u"STAE", u"ADDR.STAE") : QString());
    Fill(s.country, tabs.address ? below(u"CTRY", u"ADDR.CTRY") : QString());
    s.placeCopy->setEnabled(!s.place->text().isEmpty());

    auto contact = [&](const char16_t* tag, const char16_t* alternative) {
        if (!tabs.contact || !owner)
            return QString();
        // The alternative tag counts only for an address line, and its mere presence decides: if
        // the owner has an EMAL child, that value is shown even when it is empty or EMAIL exists
        // too. An ordinary fact reads EMAIL.
        if (addressLine && alternative && owner->FindChild(QStringView(alternative)))
            return owner->GetValueByPath(QStringView(alternative));
        return owner->GetValueByPath(QStringView(tag));
    };
    Fill(s.phone, contact(u"PHON", nullptr));
    Fill(s.fax, contact(u"FAX", nullptr));
    Fill(s.email, contact(u"EMAIL", u"EMAL"));
    Fill(s.website, addressLine ? contact(u"WWW", u"URL") : contact(u"WWW", nullptr));

    // Receives node, not owner, so sources and media are those of the selected line even when it
    // is an ADDR line.
    s.sourceSheets->Show(node, tabs.sources, tabs.media);
}

void TEingabeForm::CollectDetailSheets(const TDetailSheets& s, TFactInput& in) const
{
    // Asks whether the tab is offered, not whether it is in front, so input on a page in the
    // background is collected too.
    auto tab = [&](QWidget* w) { return s.tabs->isTabVisible(s.tabs->indexOf(w)); };
    in.addressTab = tab(s.address);
    // isHidden tells only whether the panel itself was hidden. isVisible would also be false
    // whenever another tab is in front, and the fields would be lost from the input.
    in.otherAddress = in.addressTab && !s.otherAddress->isHidden();
    in.street = TEditField{s.street->toPlainText(), in.addressTab, s.streetTouched};
    in.contactTab = tab(s.contact);
    // The tab flags in the input are set before this point, and GatherFactFields receives them
    // together with the boxes.
    TFactInputBoxes boxes;
    boxes.city = s.city;
    boxes.postcode = s.zip;
    boxes.state = s.state;
    boxes.country = s.country;
    boxes.phone = s.phone;
    boxes.fax = s.fax;
    boxes.email = s.email;
    boxes.website = s.website;
    GatherFactFields(in, boxes);
}

// Drops only the marks for changes; the texts stay as they are, so the present content becomes the
// new starting point.
void TEingabeForm::ClearDetailModified(TDetailSheets& s)
{
    for (QLineEdit* e : {s.city, s.zip, s.state, s.country, s.phone, s.fax, s.email, s.website})
        e->setModified(false);
    s.streetTouched = false;
}

void TEingabeForm::ShowMoreFactTabs(TMyData* node, const TFactTabs& tabs)
{
    ShowDetailSheets(m_details, node, tabs);
    auto show = [&](QWidget* sheet, bool on) { m_factTabs->setTabVisible(m_factTabs->indexOf(sheet), on); };
    show(m_godparentsTab, tabs.godparents);
    show(m_privacyTab, tabs.privacy);

    // Godparents: the free text and the linked persons; the persons win the
    // sub-tab when both hold something.
    FillMemo(m_godparentsMemo, tabs.godparents && node ? GetGodparentsText(node) : QString(), m_godparentsTouched);
    // Has to come before the sub-tab is chosen, since that choice counts the entries of this list:
    // one or more selects "Personen", none selects "Text".
    m_godparents->Show(tabs.godparents ? node : nullptr, false);
    if (tabs.godparents && node)
        m_godparentsTabs->setCurrentIndex(m_godparentsList->count() > 0 ? 1 : 0);

    // Privacy: the person's own row marks the person, any other the fact.
    const bool root = node && !node->GetParent();
    // Stays false for a null node or a switched-off tab, so both boxes are then unchecked. A null
    // node is not treated as the person's own row.
    const bool privateNode = tabs.privacy && node && IsPrivate(node);
    m_privacy->setVisible(tabs.privacy && !root);
    m_privacyPerson->setVisible(tabs.privacy && root);
    m_privacy->setChecked(privateNode);
    m_privacyPerson->setChecked(privateNode);
}

void TEingabeForm::CollectMoreFactInput(TFactInput& in) const
{
    CollectDetailSheets(m_details, in);
    auto tab = [&](QWidget* w) { return m_factTabs->isTabVisible(m_factTabs->indexOf(w)); };
    in.godparentsTab = tab(m_godparentsTab);
    in.godparents = TEditField{m_godparentsMemo->toPlainText(), in.godparentsTab, m_godparentsTouched};
    const bool privacyTab = tab(m_privacyTab);
    // Relies on the explicit setVisible calls in ShowMoreFactTabs. For the person's own row
    // m_privacyPerson is shown and taken; otherwise m_privacy is, and if that is hidden too,
    // privacyVisible below becomes false.
    QCheckBox* mark = m_privacyPerson->isHidden() ? m_privacy : m_privacyPerson;
    in.privacyVisible = privacyTab && !mark->isHidden();
    in.privacy = mark->isChecked();
}

// Covers the detail sheets and the godparents' text. The privacy boxes have no changed flag here,
// so there is nothing to reset for them.
void TEingabeForm::ClearMoreModified()
{
    ClearDetailModified(m_details);
    m_godparentsTouched = false;
}

}  // namespace wzk
