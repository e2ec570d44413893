#pragma once
// The tags that join persons and families, shared by the core's walks.

#include <QString>

namespace wzk::familytags {

inline const QString kFam = QStringLiteral("FAM");
inline const QString kFams = QStringLiteral("FAMS");
inline const QString kFamc = QStringLiteral("FAMC");
inline const QString kHusb = QStringLiteral("HUSB");
inline const QString kWife = QStringLiteral("WIFE");
inline const QString kChil = QStringLiteral("CHIL");

}  // namespace wzk::familytags
