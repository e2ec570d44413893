/*
 * Finds the nearest common ancestor of two persons and shows both lines of descent.
 * CommonAncestorCommand drives it: the selection dialog yields two persons,
 * FindNearestCommonAncestor computes the lines, and the result window displays them and reports by
 * its result code whether a person was clicked or a chart is wanted. The selection dialog accepts
 * typed names as well as picked persons; ChosenPerson1 and ChosenPerson2 hold the exact person
 * where a name alone could be ambiguous. Both dialogs are reused, so they hold plain person
 * pointers between runs and register callbacks that drop them.
 */
#include "ui/quality/GemVorfahrForm.h"

#include "core/Ages.h"
#include "core/CoreGlobals.h"
#include "core/CoreMessages.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "core/PersonNames.h"
#include "core/RecordHelpers.h"
#include "services/Language.h"
#include "services/UiService.h"
#include "settings/AppServices.h"
#include "settings/Drawing.h"
#include "settings/Optionen.h"
#include "ui/charts/ChartCommands.h"
#include "ui/charts/TafelDruckForm.h"
#include "ui/main/MainForm.h"
#include "ui/quality/DialogButtons.h"
#include "ui/search/PersonChoiceForm.h"
#include "ui/widgets/FormSupport.h"

#include <algorithm>
#include <QAbstractItemView>
#include <QCompleter>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringListModel>
#include <QTimer>
#include <QVBoxLayout>

namespace wzk {

// These slots of the global array outlive the dialog and carry the last pair over to the next
// preset. The functions return references, so callers can assign through them.
TPerson*& RememberedPerson1() { return RememberedPersons[3]; }
TPerson*& RememberedPerson2() { return RememberedPersons[4]; }

TGVAuswahlForm::TGVAuswahlForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("GVAuswahlForm"));
    // The dialog lives on between runs, so the callback must clear each place where it keeps a
    // person: both choices and the name table. A new member that holds persons belongs here too.
    ForgetPersonsWithData(this, [this] {
        ChosenPerson1 = ChosenPerson2 = nullptr;
        m_names.clear();
    });
    setWindowTitle(QStringLiteral("Gemeinsamer Vorfahr"));
    auto* layout = new QVBoxLayout(this);
    // Builds one person row and returns its line edit through the reference parameter. The number
    // passed as the last argument tells Pick which box and which chosen person to set.
    auto group = [this, layout](const char* name, const char* caption, const char* buttonName, QLineEdit*& edit,
                                const char* editName, int which) {
        auto* box = new QGroupBox(QString::fromUtf8(caption), this);
        box->setObjectName(QString::fromLatin1(name));
        auto* row = new QHBoxLayout(box);
        edit = new QLineEdit(box);
        edit->setObjectName(QString::fromLatin1(editName));
        edit->setMinimumWidth(320);
        auto* pick = new QPushButton(QStringLiteral("..."), box);
        pick->setObjectName(QString::fromLatin1(buttonName));
        pick->setToolTip(QStringLiteral("Personenauswahl"));
        pick->setMaximumWidth(32);
        // Return means OK wherever the keyboard is; Space presses "...".
        pick->setAutoDefault(false);
        row->addWidget(edit);
        row->addWidget(pick);
        layout->addWidget(box);
        connect(pick, &QPushButton::clicked, this, [this, which] { Pick(which); });
    };
    group("PersonGroup1", "1. Person (Name, Vorname)", "Button2", m_edit1, "LEPerson1", 1);
    group("PersonGroup2", "2. Person (Name, Vorname)", "Button1", m_edit2, "LEPerson2", 2);
    // Entering the first box, or changing the second, lets the typed name decide.
    m_edit1->installEventFilter(this);
    // textEdited reports typing only, not setText, so filling this box from code keeps
    // ChosenPerson1. The second box uses textChanged, which setText triggers too; that is why it
    // needs the m_filling check.
    connect(m_edit1, &QLineEdit::textEdited, this, [this] { ChosenPerson1 = nullptr; });
    connect(m_edit2, &QLineEdit::textChanged, this, [this] {
        if (!m_filling)
            ChosenPerson2 = nullptr;
    });
    const auto [ok, cancel] = AddOkCancelRow(this, layout);
    ok->setAutoDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { OKClick(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    ApplyFormFont(this);
    TranslateForm(this);
}

bool TGVAuswahlForm::eventFilter(QObject* watched, QEvent* event)
{
    // Entering the first box drops the exact person even if the text stays the same; OKClick then
    // takes the first person with that name.
    if (watched == m_edit1 && event->type() == QEvent::FocusIn && !m_filling)
        ChosenPerson1 = nullptr;
    // The filter is also installed on the completers' popup lists. Only Return or Enter in one of
    // these lists is handled here, and the loop finds out which box the list belongs to.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        for (QLineEdit* edit : {m_edit1, m_edit2}) {
            if ((key != Qt::Key_Return && key != Qt::Key_Enter) || !edit->completer() ||
                watched != edit->completer()->popup())
                continue;
            QLineEdit* other = edit == m_edit1 ? m_edit2 : m_edit1;
            // After the list has put the name into its box.
            QTimer::singleShot(0, this, [this, other] {
                if (other->text().trimmed().isEmpty())
                    other->setFocus();
                else
                    OKClick();
            });
        }
    }
    // The key event is not consumed, so the list still receives it and can take over the name.
    return QDialog::eventFilter(watched, event);
}

TPerson* TGVAuswahlForm::Lookup(const QString& name) const
{
    // Folds case in the same way as the keys made in showEvent, so capitals and surrounding blanks
    // in the input don't matter. Returns null for an unknown name, and for every name once
    // AskTwoPersons has emptied the table.
    return m_names.value(name.trimmed().toCaseFolded(), nullptr);
}

void TGVAuswahlForm::Pick(int which)
{
    const QString caption = TranslateKey(QStringLiteral("CommonAncestor"));
    const QString group = TranslateKey(which == 1 ? QStringLiteral("FirstPerson") : QStringLiteral("SecondPerson"));
    TPerson* person = nullptr;
    // A PickPerson function, when set, replaces the selection dialog; it may return null for no
    // choice.
    if (PickPerson) {
        person = PickPerson(caption, group);
    } else {
        TPersSuche3Form& choice = PersSuche3Form();
        choice.setWindowTitle(caption);
        choice.Prepare(cpSelection);
        choice.PersonGroupBox()->setTitle(group);
        if (choice.exec() != QDialog::Accepted)
            return;
        person = choice.ChosenPerson;
    }
    if (!person)
        return;
    // Keeps the textChanged handler of the second box from treating this text as typed. The person
    // is stored as well as the name, because two persons can share a name and the lookup would
    // find only the first.
    m_filling = true;
    (which == 1 ? m_edit1 : m_edit2)->setText(GetPersonListName(person));
    m_filling = false;
    (which == 1 ? ChosenPerson1 : ChosenPerson2) = person;
}

int TGVAuswahlForm::AskTwoPersons(const QString& caption, int helpTopic, bool preset)
{
    setWindowTitle(caption);
    setProperty("HelpTopic", helpTopic);
    // showEvent reads m_preset during exec(), so it has to be set before. Afterwards it goes back
    // to true, the state for a show that doesn't come through here.
    m_preset = preset;
    const int result = exec();
    // The table is needed only while the dialog is open and is rebuilt at each show. The chosen
    // persons stay for the caller to read.
    m_names.clear();
    m_preset = true;
    return result;
}

void TGVAuswahlForm::showEvent(QShowEvent* event)
{
    // Stays set until both boxes are filled, so that clearing and presetting them doesn't reset
    // ChosenPerson2.
    m_filling = true;
    m_edit1->clear();
    m_edit2->clear();
    QStringList names;
    {
        // The busy state covers only the walk through the person list and ends with this block.
        const BusyScope busy;
        m_names.clear();
        for (TPerson* p = FirstPerson(PersonListAnchor); p; p = p->GetNext()) {
            const QString name = GetPersonListName(p);
            names.append(name);
            // The first person of equal names wins a lookup.
            const QString key = name.toCaseFolded();
            if (!m_names.contains(key))
                m_names.insert(key, p);
        }
    }
    for (QLineEdit* edit : {m_edit1, m_edit2}) {
        auto* completer = new QCompleter(names, edit);
        completer->setCaseSensitivity(Qt::CaseInsensitive);
        // Return in the list of names takes the name and goes on: to the
        // other box while that is empty, else OK (the list keeps the key).
        completer->popup()->installEventFilter(this);
        // The names may have changed since the last show, so each show gives the box a new
        // completer in place of the old one.
        if (QCompleter* old = edit->completer())
            old->deleteLater();
        edit->setCompleter(completer);
    }
    ChosenPerson1 = ChosenPerson2 = nullptr;
    if (m_preset) {
        // References into the remembered slots: a preset chosen below is remembered even if the
        // dialog is then cancelled.
        TPerson*& r1 = RememberedPerson1();
        TPerson*& r2 = RememberedPerson2();
        if (!r1)
            r1 = CurrentPerson;
        // Proposes a second person only if current and start person differ and none is remembered.
        // With current person A, start person B and empty slots, A becomes the first and B the
        // second. If B is already remembered as the first, A becomes the second.
        if (CurrentPerson != StartPerson && !r2) {
            if (StartPerson != r1)
                r2 = StartPerson;
            else if (CurrentPerson != r1)
                r2 = CurrentPerson;
        }
        if (r1) {
            m_edit1->setText(GetPersonListName(r1));
            ChosenPerson1 = r1;
        }
        if (r2) {
            m_edit2->setText(GetPersonListName(r2));
            ChosenPerson2 = r2;
        }
    }
    m_filling = false;
    PlaceDialogForShow(this);
    QDialog::showEvent(event);
    // Comes after PlaceDialogForShow, which has put the focus on OK. The focus goes to the first
    // box without a person and stays on OK when both are set.
    if (!ChosenPerson1)
        m_edit1->setFocus();
    else if (ChosenPerson2)
        findChild<QPushButton*>(QStringLiteral("OK"))->setFocus();
    else
        m_edit2->setFocus();
}

void TGVAuswahlForm::OKClick()
{
    // Both texts must name a known person even if ChosenPerson1 and ChosenPerson2 are set, so an
    // emptied or mistyped box is refused.
    TPerson* first = Lookup(m_edit1->text());
    TPerson* second = Lookup(m_edit2->text());
    // An empty box gets the "not entered" message, any other text the "unknown" one. The dialog
    // stays open with the focus on the box in question.
    auto refuse = [this](QLineEdit* edit, const char* unknown, const char* missing) {
        const QString key = QString::fromLatin1(edit->text().trimmed().isEmpty() ? missing : unknown);
        ShowMessageBox(TranslateKey(key), MB_OK | MB_ICONINFORMATION, key);
        edit->setFocus();
    };
    if (!first) {
        refuse(m_edit1, "FirstPersonUnknown", "FirstPersonNotEntered");
        return;
    }
    if (!second) {
        refuse(m_edit2, "SecondPersonUnknown", "SecondPersonNotEntered");
        return;
    }
    // A person picked or preset takes precedence over the lookup result, which may be a namesake.
    // The lookup counts only where the choice was reset by typing or by entering the box.
    if (!ChosenPerson1)
        ChosenPerson1 = first;
    if (!ChosenPerson2)
        ChosenPerson2 = second;
    // Stored before accept(), so the next preset starts with this pair.
    RememberedPerson1() = ChosenPerson1;
    RememberedPerson2() = ChosenPerson2;
    accept();
}

namespace {

// The navigator's colours as the settings keep them: black is a colour, a
// scheme colour of older settings the desktop's.
QColor GvUnknownColor() { return ColorFromValue(Options().NavigatorUnknownColor); }

}  // namespace

TGemVorfahrForm::TGemVorfahrForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("GemVorfahrForm"));
    // The window keeps persons for its boxes after it has closed; the callback clears the
    // ancestor, the clicked person and all box entries.
    ForgetPersonsWithData(this, [this] {
        ClickedPerson = m_ancestorPerson = nullptr;
        std::fill(std::begin(m_persons), std::end(m_persons), nullptr);
    });
    setWindowTitle(QStringLiteral("Gemeinsamer Vorfahr"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(0);
    auto makeBox = [this](const QString& name) {
        auto* box = new QPushButton(this);
        box->setObjectName(name);
        box->setFlat(true);
        box->setAutoFillBackground(true);
        box->setMinimumSize(220, 34);
        box->setFocusPolicy(Qt::NoFocus);
        return box;
    };
    m_ancestor = makeBox(QStringLiteral("_GVPerson"));
    // The member is read at the time of the click, so the connection made once here follows each
    // new filling.
    connect(m_ancestor, &QPushButton::clicked, this, [this] { BoxClick(m_ancestorPerson); });
    grid->addWidget(m_ancestor, 0, 0, 1, 2, Qt::AlignHCenter);
    int bevel = 1;
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < 8; ++i) {
            auto* line = new QFrame(this);
            line->setObjectName(QStringLiteral("Bevel") + QString::number(bevel++));
            line->setFrameShape(QFrame::VLine);
            line->setFixedHeight(12);
            grid->addWidget(line, 1 + 2 * i, side, Qt::AlignHCenter);
            // Left boxes have the tags 0 to 7, right boxes 8 to 15, as FillLine expects. For side
            // 1 and i = 2 the tag is 10, the name "_GVR6", the connecting line is in grid row 5
            // and the box in row 6. Row 0 belongs to the ancestor.
            const int tag = side * 8 + i;
            const QString name = (side == 0 ? QStringLiteral("_GVL") : QStringLiteral("_GVR")) + QString::number(8 - i);
            m_boxes[tag] = makeBox(name);
            connect(m_boxes[tag], &QPushButton::clicked, this, [this, tag] { BoxClick(m_persons[tag]); });
            grid->addWidget(m_boxes[tag], 2 + 2 * i, side);
        }
    }
    layout->addLayout(grid);
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* chart = new QPushButton(QStringLiteral("Tafel..."), this);
    chart->setObjectName(QStringLiteral("Tafel"));
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setDefault(true);
    row->addWidget(chart);
    row->addWidget(ok);
    layout->addLayout(row);
    // The window ends in three ways: ResultChart for the chart button, Accepted for a clicked
    // person, and Rejected for OK, which merely closes it. CommonAncestorCommand relies on these
    // codes being different.
    connect(chart, &QPushButton::clicked, this, [this] { done(ResultChart); });
    connect(ok, &QPushButton::clicked, this, &QDialog::reject);
    ApplyFormFont(this);
    TranslateForm(this);
}

void TGemVorfahrForm::BoxClick(TPerson* person)
{
    // Unused boxes and the box for skipped generations have no person; a click on them leaves the
    // window open.
    if (!person)
        return;
    ClickedPerson = person;
    accept();
}

void TGemVorfahrForm::ShowBox(QPushButton* box, TPerson* person, const QString& text)
{
    const TOptions& o = Options();
    // This colour also serves boxes without a person and persons whose sex is neither 1 nor 2.
    QColor colour = GvUnknownColor();
    QString caption = text, hint;
    if (person) {
        const bool givenFirst = o.VornamenZuerstImNavigator;
        caption = givenFirst ? GetPersonDisplayNameOpt(person, o.NurRufnamenImNavigator)
                             : GetPersonListNameOpt(person, o.NurRufnamenImNavigator);
        // The caption may be shortened to the call names by an option; the tooltip is built
        // without that option and adds the life span on a second line if there is one.
        hint = givenFirst ? GetPersonDisplayName(person) : GetPersonListName(person);
        const QString life = GetLifeSpanText(person);
        if (!life.isEmpty())
            hint += u'\n' + life;
        if (person->GetSex() == 1)
            colour = ColorFromValue(o.NavigatorMaleColor);
        else if (person->GetSex() == 2)
            colour = ColorFromValue(o.NavigatorFemaleColor);
    }
    box->setText(caption);
    box->setToolTip(hint);
    box->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: 1px solid #808080; padding: 4px; }")
                           .arg(colour.name()));
}

// Spreads one line over eight boxes, starting at tag 0 or 8. Up to eight persons fill the boxes in
// order and the rest stay blank. Longer lines show the first three, a text for the gap and the
// last four. With n = 10, boxes 0 to 2 show entries 0 to 2, box 3 reports 10 - 7 = 3 generations
// (entries 3 to 5), and boxes 4 to 7 show entries 6 to 9.
void TGemVorfahrForm::FillLine(int first, const QList<TPerson*>& line)
{
    const qsizetype n = line.size();
    for (int j = 0; j < 8; ++j) {
        TPerson* person = nullptr;
        QString text;
        if (n <= 8) {
            person = j < n ? line[j] : nullptr;
        } else if (j < 3) {
            person = line[j];
        } else if (j == 3) {
            // The generations between the first three and the last four.
            text = QStringLiteral("... (") + TranslateKeyInt(QStringLiteral("XGenerationen"), n - 7) + u')';
        } else {
            person = line[n - 8 + j];
        }
        // Also set to null for blank boxes and the gap, so that no person from an earlier filling
        // can be clicked.
        m_persons[first + j] = person;
        ShowBox(m_boxes[first + j], person, text);
    }
}

void TGemVorfahrForm::Fill(TPerson* first, TPerson* second, const TCommonAncestry& ancestry)
{
    Q_UNUSED(first);
    Q_UNUSED(second);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ColorFromValue(Options().NavigatorColor));
    setPalette(palette);
    setAutoFillBackground(true);
    m_ancestorPerson = ancestry.Ancestor;
    ShowBox(m_ancestor, ancestry.Ancestor, QString());
    FillLine(0, ancestry.Line1);
    FillLine(8, ancestry.Line2);
    // The window is reused; a click from the previous run must not count as the result of this
    // one.
    ClickedPerson = nullptr;
}

int TGemVorfahrForm::ShowAncestry(TPerson* first, TPerson* second, const TCommonAncestry& ancestry)
{
    // Filling comes before adjustSize because the captions determine the size, and centring needs
    // that size.
    Fill(first, second, ancestry);
    adjustSize();
    move(GetCenteredLeft(width()), GetCenteredTop(height()));
    if (auto* ok = findChild<QPushButton*>(QStringLiteral("OK")))
        ok->setFocus();
    return exec();
}

TGVAuswahlForm& GVAuswahlForm()
{
    static QPointer<TGVAuswahlForm> form;
    // The dialog is a child of the main window and goes with it; the QPointer notices this, and
    // the next call makes a new one.
    if (!form)
        form = new TGVAuswahlForm(MainForm());
    return *form;
}

TGemVorfahrForm& GemVorfahrForm()
{
    static QPointer<TGemVorfahrForm> form;
    if (!form)
        form = new TGemVorfahrForm(MainForm());
    return *form;
}

void CommonAncestorCommand()
{
    // Without any person the dialog would have nothing to offer, so the command ends with a
    // notice.
    if (!PersonListAnchor) {
        ShowNoFamilyAvailable();
        return;
    }
    TGVAuswahlForm& choice = GVAuswahlForm();
    if (choice.AskTwoPersons(TranslateKey(QStringLiteral("CommonAncestor")), 461, true) != QDialog::Accepted)
        return;
    // Both are set after Accepted, since OKClick accepts only with two known persons.
    TPerson* first = choice.ChosenPerson1;
    TPerson* second = choice.ChosenPerson2;
    TCommonAncestry ancestry;
    {
        // The block ends the busy state before a message or the result window opens.
        const BusyScope busy;
        ancestry = FindNearestCommonAncestor(first, second);
    }
    if (!ancestry.Ancestor) {
        const QString key = QStringLiteral("NoCommonAncestor");
        ShowMessageBox(TranslateKey(key), MB_OK | MB_ICONINFORMATION, key);
        return;
    }
    TGemVorfahrForm& window = GemVorfahrForm();
    const int result = window.ShowAncestry(first, second, ancestry);
    // A chart leaves the current person alone; a click on a box makes that person the current one.
    // Closing with OK does neither.
    if (result == TGemVorfahrForm::ResultChart)
        ShowTwoPersonChart(cpCommonAncestor, first, second);
    else if (result == QDialog::Accepted && window.ClickedPerson)
        CurrentPerson = window.ClickedPerson;
    // Reached after each way of closing the result window. If there is still no current person,
    // one is looked up from the list, and the main window is told to show the person if the hook
    // is set.
    if (!CurrentPerson)
        CurrentPerson = FindStartPerson(PersonListAnchor);
    if (CurrentPerson && MainFormHooks().ShowPerson)
        MainFormHooks().ShowPerson(CurrentPerson);
}

}  // namespace wzk
