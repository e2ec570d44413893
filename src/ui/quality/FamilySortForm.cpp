/*
 * Asks which parts of the data are to be sorted and keeps the answer in the program's options.
 * Each show copies the options into the check boxes, and OK copies them back. Nothing is sorted
 * here: whoever runs the dialog acts on its result and reads the options afterwards.
 */
#include "ui/quality/FamilySortForm.h"

#include "settings/Optionen.h"
#include "ui/main/MainForm.h"
#include "ui/quality/DialogButtons.h"
#include "ui/widgets/FormSupport.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace wzk {

TFamilySortForm::TFamilySortForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FamilySortForm"));
    setWindowTitle(QStringLiteral("Familie sortieren"));
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox(QStringLiteral("chronologisch sortieren"), this);
    box->setObjectName(QStringLiteral("GroupBox1"));
    auto* inner = new QVBoxLayout(box);
    auto check = [&](const char* name, const char* caption) {
        auto* c = new QCheckBox(QString::fromUtf8(caption), box);
        c->setObjectName(QString::fromLatin1(name));
        inner->addWidget(c);
        return c;
    };
    m_partners = check("cbSortPartners", "Partner");
    m_children = check("cbSortChildren", "Kinder");
    m_events = check("cbSortEvents", "Personenereignisse");
    layout->addWidget(box);
    const auto [ok, cancel] = AddOkCancelRow(this, layout);
    connect(ok, &QPushButton::clicked, this, &TFamilySortForm::OKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    ApplyFormFont(this);
    TranslateForm(this);
}

void TFamilySortForm::showEvent(QShowEvent* event)
{
    // Loaded at every show because the dialog object is reused; otherwise check marks left from a
    // cancelled run would reappear.
    const TOptions& o = Options();
    m_partners->setChecked(o.SortAllPartners);
    m_children->setChecked(o.SortAllChildren);
    m_events->setChecked(o.SortAllEvents);
    PlaceDialogForShow(this);
    QDialog::showEvent(event);
}

void TFamilySortForm::OKClick()
{
    // The reference changes the program's options directly. They must be set before accept(), so
    // that the caller finds them when exec() returns.
    TOptions& o = Options();
    o.SortAllPartners = m_partners->isChecked();
    o.SortAllChildren = m_children->isChecked();
    o.SortAllEvents = m_events->isChecked();
    accept();
}

TFamilySortForm& FamilySortForm()
{
    static QPointer<TFamilySortForm> form;
    // Null on the first call and again after the main window has deleted the dialog with itself.
    if (!form)
        form = new TFamilySortForm(MainForm());
    return *form;
}

}  // namespace wzk
