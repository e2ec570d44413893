/*
 * Drives the editor's partner page with real mouse clicks and key presses, then lets a test
 * compare the stored records. A test builds an Editor for a person and a partner row, clicks a
 * fact, types into a field, and reads the result with Lines or checks the whole data set with
 * ExpectSoundRoundTrip. The records come from the global AllData, which must be loaded before an
 * Editor is made.
 */
#pragma once
// The partner page of the person editor on the sample family: the window
// opened on a person's partner page with a partner chosen, clicks on the
// partnership facts, keystrokes, and the record lines and round trip
// checked afterwards.

#include "../core/GedcomRoundTrip.h"
#include "PersonEditorFixture.h"

#include "core/MyData.h"
#include "core/Person.h"
#include "core/PersonFactModel.h"
#include "ui/editor/EingabeForm.h"

#include <QAbstractItemModelTester>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace wzk::test {

class PartnerPageTest : public PersonEditorFormTest {
protected:
    static TPerson* Johann() { return AllData->GetPerson(QStringLiteral("@I1@")); }
    static TPerson* Katharina() { return AllData->GetPerson(QStringLiteral("@I3@")); }
    static TMyData* Family(const char* id) { return AllData->GetRecord(QStringLiteral("FAM"), QString::fromLatin1(id)); }
    // The record's lines below its first line, as "level tag value".
    static QStringList Lines(const TMyData* record)
    {
        // Depth first, each record line before its children: a MARR with a DATE below it gives "1
        // MARR", then "2 DATE ...". Trimming drops the blank that an empty value would leave. Tag
        // and value go in with one arg call, so a "%1" inside a value stays as it is.
        QStringList out;
        std::function<void(const TMyData*, int)> walk = [&](const TMyData* n, int level) {
            for (int i = 0; i < n->ChildCount(); ++i) {
                const TMyData* c = n->GetChild(i);
                const QString value = c->GetTag() == u"DATE" ? HeldDateToGedcom(c->GetValue()) : c->GetValue();
                out << QStringLiteral("%1 %2 %3").arg(level).arg(c->GetTag(), value).trimmed();
                walk(c, level + 1);
            }
        };
        walk(record, 1);
        return out;
    }
    static void ExpectSoundRoundTrip()
    {
        // Compared with an empty list instead of counted, so that a failure prints the broken
        // links.
        QStringList broken;
        AllData->ReportBrokenLinks(&broken);
        EXPECT_EQ(broken, QStringList());
        ExpectGedcomRoundTrip(&LinkProblems);
    }

    // The window on the person's partner page with partner s chosen.
    struct Editor {
        Editor(TPerson* p, int s)
        {
            form.resize(1000, 720);
            form.ShowPerson(p);
            form.show();
            form.findChild<QTabWidget*>(QStringLiteral("PageControlMain"))->setCurrentIndex(3);
            partners = form.findChild<QListWidget*>(QStringLiteral("IndiSpouseList"));
            tree = form.findChild<QTreeView*>(QStringLiteral("IndiSpouseDataTree"));
            // In Warning mode the tester logs a model inconsistency and does not fail the test.
            tester = std::make_unique<QAbstractItemModelTester>(
                tree->model(), QAbstractItemModelTester::FailureReportingMode::Warning);
            ChoosePartner(s);
            EXPECT_EQ(partners->currentRow(), s);
        }
        // s is the row, counted from 0. The ASSERT needs a function returning void, so it could
        // not stand in the constructor itself.
        void ChoosePartner(int s)
        {
            QListWidgetItem* item = partners->item(s);
            ASSERT_NE(item, nullptr);
            partners->scrollToItem(item);
            QTest::mouseClick(partners->viewport(), Qt::LeftButton, {}, partners->visualItemRect(item).center());
        }
        void Click(const TMyData* node)
        {
            const QModelIndex at = form.SpouseFactModel()->IndexOf(node).siblingAtColumn(fcDescription);
            ASSERT_TRUE(at.isValid());
            // The click goes to a point in the viewport, so the row must be in view first;
            // scrollTo also expands collapsed parents.
            tree->scrollTo(at);
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(at).center());
        }
        void Type(const char* name, const QString& text)
        {
            auto* edit = form.findChild<QLineEdit*>(QString::fromLatin1(name));
            ASSERT_TRUE(edit->isVisible()) << name;
            edit->setFocus();
            // The typed text replaces the old one. Empty text sends no key and leaves the old
            // value, and no Enter follows.
            edit->selectAll();
            QTest::keyClicks(edit, text);
        }
        // Owns the widgets behind the two raw pointers. Declared before the tester, it is
        // destroyed after it.
        TEingabeForm form;
        QListWidget* partners = nullptr;
        QTreeView* tree = nullptr;
        std::unique_ptr<QAbstractItemModelTester> tester;
    };
};

}  // namespace wzk::test
