// The fact detail tabs of address, contact, godparents, sources, media and
// privacy.  Address, contact, the godparents' text and the privacy mark are
// edited here; the citations, media and godparent persons are shown, their
// lists are edited with their own dialogs.

#include "core/ui/EingabeForm.h"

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

// Returns the pointer it was given, with its own type, so that a widget can be created, named and
// assigned in one expression.
template <typename W>
W* Named(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// The page is appended, so the order of the Sheet calls is the order of the tabs.
QWidget* Sheet(QTabWidget* tabs, const char* name, const char* caption)
{
    auto* w = Named(new QWidget, name);
    tabs->addTab(w, QString::fromUtf8(caption));
    return w;
}

// CollectMoreFactInput reads the modified flag as "the user typed here", so a text filled in from
// the data must leave it false.
void Fill(QLineEdit* e, const QString& text)
{
    e->setText(text);
    e->setModified(false);
}

// Setting the text fires textChanged, whose handler writes the same flag. It is therefore lowered
// after the text is set; the other way round the handler would have the last word.
void FillMemo(QPlainTextEdit* memo, const QString& text, bool& touched)
{
    memo->setPlainText(text);
    touched = false;
}

}  // namespace

// Creates the widgets and their connections; ShowMoreFactTabs fills them later. The tab widget and
// the date and place edits must exist before this runs, because pages are added to the one and
// signals of the others are connected here.
void TEingabeForm::BuildMoreFactTabs()
{
    // Address: the street lines left, place, postcode, state and country right.
    m_addressTab = Sheet(m_factTabs, "AddressTabSheet", "Adresse");
    {
        auto* l = new QHBoxLayout(m_addressTab);
        auto* left = Named(new QWidget, "AddressPanel");
        auto* ll = new QVBoxLayout(left);
        ll->setContentsMargins(0, 0, 0, 0);
        ll->addWidget(Named(new QLabel(QStringLiteral("Straße:")), "StrasseLabel"));
        m_street = Named(new QPlainTextEdit, "StrassenMemo");
        // A change made while m_filling is set lowers the flag instead of raising it, so filling
        // the form does not count as input.
        connect(m_street, &QPlainTextEdit::textChanged, this, [this] { m_streetTouched = !m_filling; });
        ll->addWidget(m_street);
        // These fields have a panel of their own so that they can be hidden apart from the street.
        // CollectMoreFactInput then reports all four as not shown.
        m_otherAddress = Named(new QWidget, "OtherAddressPanel");
        auto* f = new QFormLayout(m_otherAddress);
        f->setContentsMargins(0, 0, 0, 0);
        m_city = Named(new QLineEdit, "_AddrPlaceEdit");
        m_zip = Named(new QLineEdit, "_AddrZipEdit");
        m_addrState = Named(new QLineEdit, "_AddrStateEdit");
        m_country = Named(new QLineEdit, "_AddrCountryEdit");
        m_addrPlaceCopy = Named(new QToolButton, "AddrPlaceCopy");
        m_addrPlaceCopy->setText(QStringLiteral("Ort hierher kopieren"));
        m_addrPlaceCopy->setToolButtonStyle(Qt::ToolButtonTextOnly);
        connect(m_addrPlaceCopy, &QToolButton::clicked, this, [this] {
            m_city->setText(m_place->text());
            // setText resets the modified flag, which would make the copied place look like stored
            // data. Raising it by hand makes the copy count as typed.
            m_city->setModified(true);
        });
        f->addRow(Named(new QLabel(QStringLiteral("Ort:")), "AddrPlaceLabel"), m_city);
        f->addRow(Named(new QLabel(QStringLiteral("PLZ:")), "AddrZipLabel"), m_zip);
        f->addRow(Named(new QLabel(QStringLiteral("Bundesland:")), "AddrStateLabel"), m_addrState);
        f->addRow(Named(new QLabel(QStringLiteral("Land:")), "AddrCountryLabel"), m_country);
        f->addRow(m_addrPlaceCopy);
        l->addWidget(left, 1);
        l->addWidget(m_otherAddress, 1);
    }
    m_contactTab = Sheet(m_factTabs, "ContactTabSheet", "Kontakt");
    {
        auto* f = new QFormLayout(m_contactTab);
        m_phone = Named(new QLineEdit, "_TelefonEdit");
        m_fax = Named(new QLineEdit, "_FaxEdit");
        m_email = Named(new QLineEdit, "_EmailEdit");
        m_website = Named(new QLineEdit, "_WebsiteEdit");
        f->addRow(Named(new QLabel(QStringLiteral("Telefon:")), "TelefonLabel"), m_phone);
        f->addRow(Named(new QLabel(QStringLiteral("Fax:")), "FaxLabel"), m_fax);
        f->addRow(Named(new QLabel(QStringLiteral("E-Mail:")), "EmailLabel"), m_email);
        f->addRow(Named(new QLabel(QStringLiteral("Website:")), "WebsiteLabel"), m_website);
    }
    m_godparentsTab = Sheet(m_factTabs, "GodParentsTabSheet", "Taufpaten");
    {
        m_godparentsTabs = Named(new QTabWidget, "GodParentsPageControl");
        // The text page gets index 0 and the persons page index 1; ShowMoreFactTabs selects them
        // by these numbers.
        QWidget* text = Sheet(m_godparentsTabs, "TextPatenTabSheet", "Text");
        m_godparentsMemo = Named(new QPlainTextEdit, "Taufpaten");
        connect(m_godparentsMemo, &QPlainTextEdit::textChanged, this,
                [this] { m_godparentsTouched = !m_filling; });
        (new QVBoxLayout(text))->addWidget(m_godparentsMemo);
        QWidget* persons = Sheet(m_godparentsTabs, "PersonenPatenTabSheet", "Personen");
        m_godparentsList = Named(new QListWidget, "TaufpatenList");
        (new QVBoxLayout(persons))->addWidget(m_godparentsList);
        (new QVBoxLayout(m_godparentsTab))->addWidget(m_godparentsTabs);
    }
    m_sourcesTab = Sheet(m_factTabs, "SourcesTabSheet", "Quellen");
    {
        auto* l = new QHBoxLayout(m_sourcesTab);
        m_factSources = Named(new QListWidget, "FactSourceList");
        m_factSourceMemo = Named(new QPlainTextEdit, "FactSourceMemo");
        m_factSourceMemo->setReadOnly(true);
        // Each row carries its citation line as a void pointer, set in ShowMoreFactTabs, and the
        // cast must name the same type. The list does not own these lines, so it has to be
        // refilled when one is deleted. Clearing the list gives row -1, for which there is no
        // item, and the memo becomes empty.
        connect(m_factSources, &QListWidget::currentRowChanged, this, [this](int row) {
            QListWidgetItem* item = m_factSources->item(row);
            const auto* citation = item ? static_cast<const TMyData*>(item->data(Qt::UserRole).value<void*>()) : nullptr;
            m_factSourceMemo->setPlainText(citation ? citation->GetValueByPath(u"PAGE") : QString());
        });
        l->addWidget(m_factSources, 1);
        l->addWidget(m_factSourceMemo, 1);
    }
    m_picTab = Sheet(m_factTabs, "PicTabSheet", "Medien");
    {
        m_factMedia = Named(new QListWidget, "FactPicView");
        (new QVBoxLayout(m_picTab))->addWidget(m_factMedia);
    }
    // Typing a date or place: the unknown mark gives way, and the place can
    // be copied into the address.
    auto dateOrPlaceChanged = [this] {
        // During a fill the stored mark must not be recalculated from half-filled edits;
        // ShowMoreFactTabs sets the copy button itself.
        if (m_filling)
            return;
        m_addrPlaceCopy->setEnabled(!m_place->text().isEmpty());
        const bool known = !m_date->text().isEmpty() || !m_place->text().isEmpty();
        m_noKnownData->setEnabled(!known);
        // With date and place both empty the box is ticked again only if the selected fact holds
        // "Y" in either case. One character in either edit unticks and disables it.
        m_noKnownData->setChecked(!known && m_state.SelectedFact &&
                                  m_state.SelectedFact->GetValue().compare(u"Y", Qt::CaseInsensitive) == 0);
    };
    connect(m_date, &QLineEdit::textChanged, this, dateOrPlaceChanged);
    connect(m_place, &QLineEdit::textChanged, this, dateOrPlaceChanged);
    // Entering an edit puts the caret at the end without selecting; a tab
    // that becomes active gives its first writable edit the focus.
    connect(m_factTabs, &QTabWidget::currentChanged, this, [this] {
        // Hiding the current tab also changes the current one, so a fill could otherwise pull the
        // focus away from where the user is.
        if (m_filling || !isVisible())
            return;
        // The search descends into nested panels. Visibility is asked relative to the page, so
        // edits in a hidden panel are passed over.
        for (QLineEdit* e : m_factTabs->currentWidget()->findChildren<QLineEdit*>())
            if (e->isVisibleTo(m_factTabs->currentWidget()) && e->isEnabled() && !e->isReadOnly()) {
                e->setFocus();
                e->deselect();
                e->end(false);
                break;
            }
    });

    m_privacyTab = Sheet(m_factTabs, "PrivacyTabSheet", "Vertraulich");
    {
        auto* l = new QVBoxLayout(m_privacyTab);
        m_privacy = Named(new QCheckBox(QStringLiteral("Vertrauliche Daten")), "PrivacyCheckBox");
        m_privacyPerson = Named(new QCheckBox(QStringLiteral("Vertrauliche Person")), "PrivacyPersonCheckBox");
        l->addWidget(m_privacy);
        l->addWidget(m_privacyPerson);
        l->addStretch();
    }
}

// Fills the hidden tabs too: a tab that is switched off, or a null node, gets empty fields and
// lists, so nothing of the previously shown fact remains to be collected.
void TEingabeForm::ShowMoreFactTabs(TMyData* node, const TFactTabs& tabs)
{
    // Tabs are hidden rather than removed, so indexOf still finds a page when it is to be shown
    // again.
    auto show = [&](QWidget* sheet, bool on) { m_factTabs->setTabVisible(m_factTabs->indexOf(sheet), on); };
    show(m_addressTab, tabs.address);
    show(m_contactTab, tabs.contact);
    show(m_godparentsTab, tabs.godparents);
    show(m_sourcesTab, tabs.sources);
    show(m_picTab, tabs.media);
    show(m_privacyTab, tabs.privacy);

    // An ADDR line shows the address of the line it belongs to, with its own
    // place, postcode, state and country; contact data belong there too.
    const bool addressLine = IsAddressLine(node);
    const TMyData* owner = addressLine ? node->GetParent() : node;
    // The two paths lead to the same kind of line from different starting points: an ADDR line has
    // CITY directly below it, while a fact reaches it through ADDR.CITY.
    auto below = [&](const char16_t* own, const char16_t* under) {
        if (!node)
            return QString();
        return addressLine ? node->GetValueByPath(QStringView(own)) : node->GetValueByPath(QStringView(under));
    };
    FillMemo(m_street, tabs.address && owner ? GetAddress(owner) : QString(), m_streetTouched);
    Fill(m_city, tabs.address ? below(u"CITY", u"ADDR.CITY") : QString());
    Fill(m_zip, tabs.address ? below(u"POST", u"ADDR.POST") : QString());
    Fill(m_addrState, tabs.address ? below(u"STAE", u"ADDR.STAE") : QString());
    Fill(m_country, tabs.address ? below(u"CTRY", u"ADDR.CTRY") : QString());
    m_addrPlaceCopy->setEnabled(!m_place->text().isEmpty());

    // The alternative tag counts only for an address line, and there it goes first: an owner with
    // both EMAL and EMAIL shows EMAL. Any other line reads the main tag alone.
    auto contact = [&](const char16_t* tag, const char16_t* alternative) {
        if (!tabs.contact || !owner)
            return QString();
        if (addressLine && alternative && owner->FindChild(QStringView(alternative)))
            return owner->GetValueByPath(QStringView(alternative));
        return owner->GetValueByPath(QStringView(tag));
    };
    Fill(m_phone, contact(u"PHON", nullptr));
    Fill(m_fax, contact(u"FAX", nullptr));
    Fill(m_email, contact(u"EMAIL", u"EMAL"));
    Fill(m_website, addressLine ? contact(u"WWW", u"URL") : contact(u"WWW", nullptr));

    // Godparents: the free text and the linked persons; the persons win the
    // sub-tab when both hold something.
    FillMemo(m_godparentsMemo, tabs.godparents && node ? GetGodparentsText(node) : QString(), m_godparentsTouched);
    m_godparentsList->clear();
    if (tabs.godparents && node) {
        for (int i = 0; i < CountGodparents(node); ++i) {
            TPerson* g = GetGodparent(node, i);
            // A godparent without a person still gets a row, so that row numbers stay equal to the
            // index passed to GetGodparent.
            m_godparentsList->addItem(g ? GetPersonDisplayNameOpt(g, false) : QStringLiteral("..."));
        }
        if (m_godparentsList->count() > 0)
            m_godparentsList->setCurrentRow(0);
        m_godparentsTabs->setCurrentIndex(m_godparentsList->count() > 0 ? 1 : 0);
    }

    // The old rows point to lines of the node shown before, so they go even when there is no new
    // node.
    m_factSources->clear();
    m_factSourceMemo->clear();
    m_factMedia->clear();
    if (node) {
        for (int i = 0; i < node->ChildCount(); ++i) {
            TMyData* c = node->GetChild(i);
            if (!c)
                continue;
            // Only direct children are looked at; a citation deeper down, below a note for
            // instance, is not listed as one of the fact.
            if (tabs.sources && c->GetTag() == u"SOUR") {
                const QString text = GetLinkedText(c).trimmed();
                // Passing the list to the constructor appends the item and hands its ownership to
                // the list.
                auto* item = new QListWidgetItem(text.isEmpty() ? QStringLiteral("...") : text, m_factSources);
                item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(c)));
            } else if (tabs.media && c->GetTag() == u"OBJE") {
                const QString title = c->GetValueByPath(u"TITL");
                const QString file = c->GetValueByPath(u"FILE");
                // The first text that is not empty wins: title, file, then the value of the line
                // itself.
                m_factMedia->addItem(!title.isEmpty() ? title : !file.isEmpty() ? file : c->GetValue());
            }
        }
        // The selection comes after the loop, when the rows carry their pointers, so the row
        // handler can fill the memo with the first citation's page.
        if (m_factSources->count() > 0)
            m_factSources->setCurrentRow(0);
    }

    // Privacy: the person's own row marks the person, any other the fact.
    const bool root = node && !node->GetParent();
    const bool privateNode = tabs.privacy && node && IsPrivate(node);
    // At most one of the two boxes is visible. A line without a parent is the person's own row and
    // gets the person box.
    m_privacy->setVisible(tabs.privacy && !root);
    m_privacyPerson->setVisible(tabs.privacy && root);
    // Both boxes take the same state, so whichever one is visible holds the right mark.
    m_privacy->setChecked(privateNode);
    m_privacyPerson->setChecked(privateNode);
}

// Changes nothing in the form or the data. Each field goes out with its text, whether it was shown
// and whether it was edited, so the receiver can tell a field the user emptied from one that was
// hidden.
void TEingabeForm::CollectMoreFactInput(TFactInput& in) const
{
    // Asks for the tab, not for the page: a tab widget hides the pages that are not in front, yet
    // their input has to be collected as well.
    auto tab = [&](QWidget* w) { return m_factTabs->isTabVisible(m_factTabs->indexOf(w)); };
    auto field = [](const QLineEdit* e, bool shown) { return TEditField{e->text(), shown, e->isModified()}; };
    in.addressTab = tab(m_addressTab);
    // isHidden is true only after an explicit hide, so the panel still counts as shown while
    // another tab is in front.
    in.otherAddress = in.addressTab && !m_otherAddress->isHidden();
    in.street = TEditField{m_street->toPlainText(), in.addressTab, m_streetTouched};
    in.city = field(m_city, in.otherAddress);
    in.postcode = field(m_zip, in.otherAddress);
    in.state = field(m_addrState, in.otherAddress);
    in.country = field(m_country, in.otherAddress);
    in.contactTab = tab(m_contactTab);
    in.phone = field(m_phone, in.contactTab);
    in.fax = field(m_fax, in.contactTab);
    in.email = field(m_email, in.contactTab);
    in.website = field(m_website, in.contactTab);
    in.godparentsTab = tab(m_godparentsTab);
    in.godparents = TEditField{m_godparentsMemo->toPlainText(), in.godparentsTab, m_godparentsTouched};
    const bool privacyTab = tab(m_privacyTab);
    // Picks the box that ShowMoreFactTabs left visible. With privacy switched off both are hidden,
    // the choice falls on m_privacy, and privacyVisible becomes false.
    QCheckBox* mark = m_privacyPerson->isHidden() ? m_privacy : m_privacyPerson;
    in.privacyVisible = privacyTab && !mark->isHidden();
    in.privacy = mark->isChecked();
}

void TEingabeForm::ClearMoreModified()
{
    // Declares the present contents unmodified without touching the texts. An edit that is added
    // to CollectMoreFactInput belongs in this list too, or it would go on reporting itself as
    // modified.
    for (QLineEdit* e : {m_city, m_zip, m_addrState, m_country, m_phone, m_fax, m_email, m_website})
        e->setModified(false);
    m_streetTouched = m_godparentsTouched = false;
}

}  // namespace wzk
