#include "core/RecordWalks.h"

#include "core/NativeExport.h"
#include "core/Person.h"
#include "core/PersonList.h"
#include "fileio/NativeWriter.h"
#include "services/UiService.h"

namespace wzk {

namespace {

void WriteRecordFrame(TNativeWriter& w, TMyData* record)
{
    w.Out.PutByte(native::kSectionRecord);
    WriteNativeNode(w, record, false);
    w.Out.PutByte(native::kSectionEnd);
}

}  // namespace

void WriteNativeRecords(TAllData& data, const QString& path, TNativeWriter& w)
{
    data.WritePath = path;
    w.WritePath = path;
    w.ReferencedKeys.clear();
    w.ReferencedKeySet.clear();
    if (w.ShowProgress) {
        qint64 total = 0;
        for (int t = 0; t < data.RecordTypeCount(); ++t)
            total += data.RecordListAt(t)->Count();
        Ui().ProgressSetTotal(total);
        Ui().ProgressSetPosition(0);
    }
    for (int t = 0; t < data.RecordTypeCount(); ++t) {
        const QString& type = data.RecordTypeAt(t);
        const TRecordList* list = data.RecordListAt(t);
        if (type == u"INDI") {
            for (TPerson* p = FirstPerson(PersonListAnchor); p && !w.Out.Failed(); p = p->GetNext()) {
                WritePersonNative(w, p);
                if (w.ShowProgress)
                    Ui().ProgressStepBy(1);
            }
            continue;
        }
        // The header travels in the header items.
        if (w.MarkedOnly || type == u"HEAD")
            continue;
        for (int i = 0; i < list->Count() && !w.Out.Failed(); ++i) {
            TMyData* record = list->RecordAt(i);
            if (record && !list->IdAt(i).isEmpty())
                WriteRecordFrame(w, record);
            if (w.ShowProgress)
                Ui().ProgressStepBy(1);
        }
    }
    if (w.MarkedOnly) {
        // Keys are added while records are written; each is handled once.
        for (qsizetype k = 0; k < w.ReferencedKeys.size() && !w.Out.Failed(); ++k) {
            const QString key = w.ReferencedKeys.at(k);
            const qsizetype at = key.indexOf(u'@');
            if (at <= 0)
                continue;
            const QString type = key.left(at);
            if (type == u"INDI" || type == u"HEAD")
                continue;
            if (TMyData* record = data.GetRecord(type, key.mid(at)))
                WriteRecordFrame(w, record);
        }
        w.ReferencedKeys.clear();
        w.ReferencedKeySet.clear();
    }
}

}  // namespace wzk
