#pragma once
// Start-up wiring of the readers: the steps the GEDCOM import and every
// reader call through their hook tables (importers/Normalizers.h,
// GedcomReader.h, core/LinkCheck.h, core/RecordWalks.h) tied to the
// operations that carry them out.  The program, the tools and the tests call
// it once before the first file is read; calling it again is harmless.

namespace wzk {

void InstallImportSteps();

}  // namespace wzk
