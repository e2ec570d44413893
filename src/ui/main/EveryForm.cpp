#include "ui/main/EveryForm.h"

#include "ui/charts/TafelDruckForm.h"
#include "ui/editor/EingabeForm.h"
#include "ui/files/ImportReportForm.h"
#include "ui/files/TinyTafelForm.h"
#include "ui/main/EigenschaftenForm.h"
#include "ui/main/MerklisteForm.h"
#include "ui/main/UpdateForm.h"
#include "ui/main/WillkommenForm.h"
#include "ui/options/NewFactForm.h"
#include "ui/options/OptionenForm.h"
#include "ui/preview/PagePercentageForm.h"
#include "ui/preview/PrinterSelectForm.h"
#include "ui/quality/PartnerstatusForm.h"
#include "ui/quality/PlausiForm.h"
#include "ui/widgets/MsgBoxForm.h"
#include "ui/widgets/ProgressForm.h"
#include "ui/widgets/ProtokollForm.h"
#include "ui/widgets/SmallForms.h"

namespace wzk {

void MakeEveryForm()
{
    (void)EingabeForm();
    (void)ImportReportForm();
    (void)TinyTafelForm();
    (void)EigenschaftenForm();
    (void)MerklisteForm();
    (void)UpdateForm();
    (void)WillkommenForm();
    (void)NewFactForm();
    (void)OptionenForm();
    (void)TafelDruckForm();
    (void)PercentageForm();
    (void)PrinterSelectForm();
    (void)PlausiForm();
    (void)PartnerstatusForm();
    (void)MsgBoxForm();
    (void)ProgressForm();
    (void)ProtokollForm();
    (void)InfoForm();
    (void)InputForm();
    (void)KalenderForm();
}

}  // namespace wzk
