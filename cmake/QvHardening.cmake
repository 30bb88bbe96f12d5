# Hardening as Debian builds its packages: the compiler and linker flags of
# dpkg-buildflags with every hardening feature on (fortify, stack protector,
# format checks, relro, bindnow) and position-independent programs. Only
# those: the build type keeps its own optimisation and debug flags.
#
# Applied to every target of the tree: fortify works per compilation unit, so
# the static libraries the programs are made of need it as much as they do.

find_program(QV_DPKG_BUILDFLAGS dpkg-buildflags)
mark_as_advanced(QV_DPKG_BUILDFLAGS)
if(QV_DPKG_BUILDFLAGS AND NOT QV_SANITIZE AND NOT QV_FUZZ)
  set(qv_hardening_default ON)
else()
  set(qv_hardening_default OFF)
endif()
option(QV_HARDENING "Build with the hardening flags of dpkg-buildflags" ${qv_hardening_default})
unset(qv_hardening_default)

if(NOT QV_HARDENING)
  return()
endif()
if(NOT QV_DPKG_BUILDFLAGS)
  message(FATAL_ERROR "QV_HARDENING needs dpkg-buildflags (package dpkg-dev), or configure with -DQV_HARDENING=OFF")
endif()
# The sanitizers cannot see into the fortified copies of memcpy and friends,
# so a tree keeps one or the other.
if(QV_SANITIZE OR QV_FUZZ)
  message(FATAL_ERROR "QV_HARDENING hides faults from the sanitizers: configure with -DQV_HARDENING=OFF")
endif()

# reproducible=-all leaves out its prefix maps and -Wdate-time: not hardening.
function(qv_dpkg_buildflags flag out)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=hardening=+all reproducible=-all"
            ${QV_DPKG_BUILDFLAGS} --get ${flag}
    OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "dpkg-buildflags --get ${flag} failed (${result})")
  endif()
  separate_arguments(value UNIX_COMMAND "${value}")
  # Optimisation and debug information belong to the build type.
  list(FILTER value EXCLUDE REGEX "^-(g|O)")
  set(${out} ${value} PARENT_SCOPE)
endfunction()

# Debian's compilers make PIE by default, so dpkg-buildflags leaves it out;
# asking for it keeps it with a compiler that does not.
include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

qv_dpkg_buildflags(CPPFLAGS qv_cppflags)
qv_dpkg_buildflags(CXXFLAGS qv_cxxflags)
qv_dpkg_buildflags(LDFLAGS qv_ldflags)

# Fortify does nothing without optimisation, and some glibc versions warn
# about that (an error under -Werror): a Debug build goes without it.
set(qv_optimised "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
foreach(f IN LISTS qv_cppflags)
  if(f MATCHES "_FORTIFY_SOURCE")
    add_compile_options("$<${qv_optimised}:${f}>")
  else()
    add_compile_options("${f}")
  endif()
endforeach()
add_compile_options(${qv_cxxflags})
add_link_options(${qv_ldflags})
list(JOIN qv_cppflags " " qv_cppflags)
list(JOIN qv_cxxflags " " qv_cxxflags)
list(JOIN qv_ldflags " " qv_ldflags)
message(STATUS "Hardening: ${qv_cppflags} ${qv_cxxflags} ${qv_ldflags}")
unset(qv_optimised)
unset(qv_cppflags)
unset(qv_cxxflags)
unset(qv_ldflags)
