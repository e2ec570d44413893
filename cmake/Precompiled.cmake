# Precompiled headers: Qt and the standard library are most of what every
# translation unit parses, and the compiler parses them once per library
# instead of once per file.  A library gets the set of what it may use:
# Core everywhere, Gui from platform up, Widgets in ui/ and its tests,
# GoogleTest in tests.  Off by default: with the unity batches each target
# compiles only a few translation units, and making 32 precompiled headers
# cost more than they saved (a clean build took about a fifth more processor
# time with them).  Off also shows a file that does not include what it uses.
option(WZK_PCH "Precompile Qt, standard library and test headers" OFF)

set(WZK_PCH_CORE
  <QString> <QStringList> <QStringView> <QList> <QHash> <QSet> <QMap>
  <QByteArray> <QDir> <QFile> <QFileInfo> <QLocale> <QRegularExpression>
  <QVariant> <QObject> <QDateTime>
  <vector> <memory> <functional> <algorithm> <atomic> <utility>)
set(WZK_PCH_GUI <QImage> <QPainter> <QColor> <QFont> <QPixmap>)
set(WZK_PCH_WIDGETS
  <QWidget> <QDialog> <QApplication> <QLabel> <QLineEdit> <QPushButton>
  <QToolButton> <QCheckBox> <QComboBox> <QTabWidget> <QListWidget>
  <QPlainTextEdit> <QVBoxLayout> <QHBoxLayout> <QMenu> <QAction> <QTimer>)
set(WZK_PCH_TEST <gtest/gtest.h> <QTemporaryDir> <QCoreApplication>)

# wzk_precompile(TARGET core|gui|widgets [test])
function(wzk_precompile target kind)
  if(NOT WZK_PCH)
    return()
  endif()
  set(headers ${WZK_PCH_CORE})
  if(kind STREQUAL "gui" OR kind STREQUAL "widgets")
    list(APPEND headers ${WZK_PCH_GUI})
  endif()
  if(kind STREQUAL "widgets")
    list(APPEND headers ${WZK_PCH_WIDGETS})
  endif()
  if("test" IN_LIST ARGN)
    list(APPEND headers ${WZK_PCH_TEST})
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()
