/*
 * Lets the user enter or edit an event or fact type of their own, made up of a name, a kind and a
 * description. Clear or LoadFactFile prepares the fields, the dialog is shown, and SaveIndiFact or
 * SaveFamFact then writes the entry. OK only checks the fields and accepts; it writes nothing, so
 * saving is a separate step for the caller. FactFileName carries the file of a loaded entry from
 * loading to writing.
 */
#include "ui/options/NewFactForm.h"

#include "services/Language.h"
#include "services/UiService.h"
#include "ui/widgets/FormSupport.h"
#include "settings/AppServices.h"

#include <QPointer>
#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace wzk {

TNewFactForm::TNewFactForm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("NewFactForm"));
    setWindowTitle(QStringLiteral("Eigenes Ereignis/Fakt"));
    setProperty("HelpContext", 617);

    auto* nameLabel = new QLabel(QStringLiteral("Name:"), this);
    nameLabel->setObjectName(QStringLiteral("NameLabel"));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("_Name"));
    auto* type = new QGroupBox(QStringLiteral("Art"), this);
    type->setObjectName(QStringLiteral("TypeGroupBox"));
    m_event = new QRadioButton(QStringLiteral("Ereignis (mit Ort und Datum)"), type);
    m_event->setObjectName(QStringLiteral("EventButton"));
    // One kind is always preset; the shared group box makes the two radio buttons exclude each
    // other.
    m_event->setChecked(true);
    m_fact = new QRadioButton(QStringLiteral("Fakt (ohne Ort und Datum)"), type);
    m_fact->setObjectName(QStringLiteral("FactButton"));
    auto* typeLayout = new QVBoxLayout(type);
    typeLayout->addWidget(m_event);
    typeLayout->addWidget(m_fact);
    auto* descLabel = new QLabel(QStringLiteral("Beschreibung:"), this);
    descLabel->setObjectName(QStringLiteral("DescriptionLabel"));
    m_description = new QPlainTextEdit(this);
    m_description->setObjectName(QStringLiteral("_Description"));
    // The key press goes to the text field first, so the form has to filter it there.
    m_description->installEventFilter(this);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("ButtonOK"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    m_cancel->setObjectName(QStringLiteral("ButtonNein"));
    connect(m_ok, &QPushButton::clicked, this, &TNewFactForm::ButtonOKClick);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(nameLabel);
    layout->addWidget(m_name);
    layout->addWidget(type);
    layout->addWidget(descLabel);
    layout->addWidget(m_description, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    setTabOrder(m_name, m_event);
    resize(380, 320);

    // Run last, when all child widgets exist and have their object names.
    ApplyFormFont(this);
    ApplyFormTexts(this);
}

void TNewFactForm::Clear()
{
    m_name->clear();
    m_description->clear();
    // Forgets the loaded file, so the next save is not tied to it.
    FactFileName.clear();
}

bool TNewFactForm::LoadFactFile(const QString& fileName)
{
    TUserFactType type;
    // Reads into a local value first: after a failure the fields and FactFileName are unchanged.
    if (!ReadFactFile(fileName, type))
        return false;
    FactFileName = fileName;
    m_name->setText(type.name);
    m_description->setPlainText(type.description);
    (type.isFact ? m_fact : m_event)->setChecked(true);
    return true;
}

void TNewFactForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    move(GetCenteredLeft(width()), GetCenteredTop(height()));
    m_name->setFocus();
    // Puts the cursor behind the existing text, at position 5 for a name of five letters.
    m_name->setCursorPosition(int(m_name->text().size()));
}

// Ctrl+A in the description selects all of it.
bool TNewFactForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_description && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The modifiers must be exactly Ctrl; Ctrl+Shift+A goes on to the normal handling.
        if (key->key() == Qt::Key_A && key->modifiers() == Qt::ControlModifier) {
            m_description->selectAll();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Checks the name before the description and reports only the first gap. The cursor then moves to
// that field and the dialog stays open, as accept() is reached only with both filled.
void TNewFactForm::ButtonOKClick()
{
    // Blanks count as text.
    if (m_name->text().isEmpty()) {
        ShowMessageBox(TranslateKey(QStringLiteral("EnterFactName")), MB_OK | MB_ICONWARNING, QStringLiteral("EnterFactName"));
        m_name->setFocus();
        m_name->setCursorPosition(int(m_name->text().size()));
        return;
    }
    if (m_description->toPlainText().isEmpty()) {
        ShowMessageBox(TranslateKey(QStringLiteral("EnterFactDesc")), MB_OK | MB_ICONWARNING, QStringLiteral("EnterFactDesc"));
        m_description->setFocus();
        m_description->moveCursor(QTextCursor::End);
        return;
    }
    accept();
}

// The two save methods differ only in the folder, chosen by the flag.
QString TNewFactForm::SaveIndiFact() { return WriteFactFile(UserFactTypeFolder(true)); }

QString TNewFactForm::SaveFamFact() { return WriteFactFile(UserFactTypeFolder(false)); }

QString TNewFactForm::WriteFactFile(const QString& folder)
{
    TUserFactType type;
    type.name = m_name->text();
    type.description = m_description->toPlainText();
    type.isFact = m_fact->isChecked();
    // The wzk:: is needed: inside the class the plain name would find this one-argument method
    // instead of the free function.
    return wzk::WriteFactFile(folder, type, FactFileName);
}

TNewFactForm& NewFactForm() { return MainWindowDialog<TNewFactForm>(); }

}  // namespace wzk
