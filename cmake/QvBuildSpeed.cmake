# How fast the tree builds. The test command builds it cold twice (plain and
# under the sanitizers) on a two-core machine, where parsing Qt's headers again
# in every unit took most of the time.
option(QV_DEBUG_INFO "Compile with debug information (the package strips it anyway)" ON)
option(QV_PCH "Precompile the Qt and standard headers once per kind of target" ON)

if(NOT QV_DEBUG_INFO)
  foreach(config RELWITHDEBINFO DEBUG)
    string(REGEX REPLACE "(^| )-g[^ ]*" "" CMAKE_CXX_FLAGS_${config} "${CMAKE_CXX_FLAGS_${config}}")
  endforeach()
endif()
if(QV_PCH AND NOT MSVC)
  # A header that cannot be used is a silent slow build otherwise.
  add_compile_options(-Winvalid-pch)
endif()

set(QV_PCH_STD <algorithm> <array> <chrono> <functional> <map> <memory> <optional>
  <utility> <vector>)
set(QV_PCH_CORE ${QV_PCH_STD} <QByteArray> <QHash> <QList> <QObject> <QString> <QStringList>
  <QTimer>)
set(QV_PCH_WIDGETS ${QV_PCH_CORE} <QComboBox> <QDialog> <QGridLayout> <QGroupBox>
  <QHBoxLayout> <QLabel> <QLineEdit> <QPushButton> <QVBoxLayout> <QWidget>)

# qv_precompile_qt_headers(TARGET CORE|WIDGETS): a library's own precompiled headers.
function(qv_precompile_qt_headers target kind)
  if(QV_PCH)
    target_precompile_headers(${target} PRIVATE ${QV_PCH_${kind}})
  endif()
endfunction()
