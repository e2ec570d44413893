/*
 * Lets the user choose which corrections to run over the data, stores the choices and runs them.
 * Each show loads the controls from the settings file, and OK writes them back, so choices dropped
 * with Cancel are gone at the next show. OK only saves and closes; the correction itself is the
 * separate call RunCorrection. That call reads the controls and not the file, so the dialog must
 * have been shown before, or the stored choices are not in them.
 */
#include "ui/quality/DatenangleicherForm.h"

#include "platform/SettingsFile.h"
#include "quality/DataCorrection.h"
#include "services/Language.h"
#include "settings/AppServices.h"
#include "services/UiService.h"
#include "settings/Optionen.h"
#include "ui/main/MainForm.h"
#include "ui/quality/DialogButtons.h"
#include "ui/widgets/CheckGroupBox.h"
#include "ui/widgets/FormSupport.h"
#include "ui/widgets/ProtokollForm.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace wzk {

namespace {

// Shared by showEvent and SaveOptions; both must use the same section and keys, or saved choices
// are not found again.
const QString kDaSection = QStringLiteral("Datenangleicher");

}  // namespace

TDatenangleicherForm::TDatenangleicherForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DatenangleicherForm"));
    setWindowTitle(QStringLiteral("Daten korrigieren"));
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox(QStringLiteral("Allgemein"), this);
    box->setObjectName(QStringLiteral("GroupBox1"));
    auto* inner = new QVBoxLayout(box);
    // Creates a check box inside the group and appends it, so the order of the calls below is the
    // order on screen. The object name is separate from the settings key: "cbRemoveHTMLTags" here,
    // "RemoveHTMLTags" in the file.
    auto check = [&](const char* name, const QString& caption) {
        auto* c = new QCheckBox(caption, box);
        c->setObjectName(QString::fromLatin1(name));
        inner->addWidget(c);
        return c;
    };
    m_trim = check("TrimFields", QStringLiteral("führende/folgende Leerzeichen entfernen"));
    m_dates = check("RepairDateFields", QStringLiteral("Datumsfelder auf Kurzformat vereinheitlichen"));
    m_commas = check("RemoveNameCommas", QStringLiteral("Kommas in allen Namensfeldern entfernen"));
    m_html = check("cbRemoveHTMLTags", QStringLiteral("HTML-Steuerzeichen entfernen (z.B. in Notizen)"));
    layout->addWidget(box);
    m_birthNames = new TCheckGroupBox(QStringLiteral("Geburtsnamen"), this);
    m_birthNames->setObjectName(QStringLiteral("GebnameLassen"));
    auto* names = new QVBoxLayout(m_birthNames);
    m_upper = new QRadioButton(QStringLiteral("nur Großschreibung (MÜLLER-LÜDENSCHEIDT)"), m_birthNames);
    m_upper->setObjectName(QStringLiteral("GebnameGross"));
    m_mixed = new QRadioButton(QStringLiteral("Groß-/Kleinschreibung (Müller-Lüdenscheidt)"), m_birthNames);
    m_mixed->setObjectName(QStringLiteral("GebnameGrossKlein"));
    names->addWidget(m_upper);
    names->addWidget(m_mixed);
    layout->addWidget(m_birthNames);
    const auto [ok, cancel] = AddOkCancelRow(this, layout);
    connect(ok, &QPushButton::clicked, this, &TDatenangleicherForm::OKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    ApplyFormFont(this);
    TranslateForm(this);
}

void TDatenangleicherForm::showEvent(QShowEvent* event)
{
    // Trimming is the only correction that starts switched on; the other three start with 0.
    m_trim->setChecked(ReadIniInteger(kDaSection, QStringLiteral("TrimFields"), 1) != 0);
    m_dates->setChecked(ReadIniInteger(kDaSection, QStringLiteral("RepairDateFields"), 0) != 0);
    m_commas->setChecked(ReadIniInteger(kDaSection, QStringLiteral("RemoveNameCommas"), 0) != 0);
    m_html->setChecked(ReadIniInteger(kDaSection, QStringLiteral("RemoveHTMLTags"), 0) != 0);
    const int names = ReadIniInteger(kDaSection, QStringLiteral("Geburtsnamen"), 1);
    // The stored number holds both the group's check mark and the radio button: 2 is mixed case, 3
    // is upper case, and other values leave the group unchecked. In that case the radio buttons
    // keep their state from the last show.
    m_birthNames->SetChecked(names == 2 || names == 3);
    if (names == 2)
        m_mixed->setChecked(true);
    else if (names == 3)
        m_upper->setChecked(true);
    PlaceDialogForShow(this);
    QDialog::showEvent(event);
}

TDataCorrectionChoices TDatenangleicherForm::Choices() const
{
    TDataCorrectionChoices c;
    c.TrimFields = m_trim->isChecked();
    c.RepairDateFields = m_dates->isChecked();
    c.RemoveNameCommas = m_commas->isChecked();
    c.RemoveHtmlTags = m_html->isChecked();
    // Reverses the mapping of showEvent. An unchecked group gives 1 whatever the radio buttons
    // show; a checked one gives 3 for upper case, 2 for mixed case and 0 when neither button is
    // set.
    c.BirthNames = !m_birthNames->Checked() ? 1 : m_upper->isChecked() ? 3 : m_mixed->isChecked() ? 2 : 0;
    return c;
}

void TDatenangleicherForm::SaveOptions()
{
    const TDataCorrectionChoices c = Choices();
    WriteIniInteger(kDaSection, QStringLiteral("TrimFields"), c.TrimFields ? 1 : 0);
    WriteIniInteger(kDaSection, QStringLiteral("RepairDateFields"), c.RepairDateFields ? 1 : 0);
    WriteIniInteger(kDaSection, QStringLiteral("RemoveNameCommas"), c.RemoveNameCommas ? 1 : 0);
    WriteIniInteger(kDaSection, QStringLiteral("RemoveHTMLTags"), c.RemoveHtmlTags ? 1 : 0);
    WriteIniInteger(kDaSection, QStringLiteral("Geburtsnamen"), c.BirthNames);
    // This choice also exists as a program option, which is updated here so that memory and
    // settings file agree.
    Options().Geburtsnamen = c.BirthNames;
}

void TDatenangleicherForm::OKClick()
{
    SaveOptions();
    accept();
}

void TDatenangleicherForm::RunCorrection()
{
    QStringList protocol;
    // RunDataCorrection fills the protocol and returns the count used in the title. Whether there
    // is anything to show is decided by the protocol alone, not by the count.
    const int changed = RunDataCorrection(Choices(), protocol);
    if (protocol.isEmpty()) {
        ShowInfoMessage(TranslateKey(QStringLiteral("NoChangesMade")));
        return;
    }
    TProtokollForm& form = ProtokollForm();
    // The protocol window is shared, so lines from an earlier use must go first.
    form.Clear();
    for (const QString& line : protocol)
        form.AddLine(line);
    form.SetTitle(TranslateKeyCount(QStringLiteral("xPersonen"), changed));
    form.exec();
}

TDatenangleicherForm& DatenangleicherForm()
{
    static QPointer<TDatenangleicherForm> form;
    // The QPointer turns null when the main window deletes its child dialog; the next call then
    // makes a new one.
    if (!form)
        form = new TDatenangleicherForm(MainForm());
    return *form;
}

}  // namespace wzk
