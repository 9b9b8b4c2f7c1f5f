# Generates one .qrc from the QMLUI/ and resources/ folders at configure time.
# QMLUI/Welcome/* is served as "welcome/QMLUI/Welcome/*", QMLUI/MyDay/* as
# "myday/QMLUI/MyDay/*", every other QML file as "QMLUI/*"; resources/* keeps
# its relative path under the resource root, except resources/Wallpapers,
# which its own wallpapers.qrc (written by tools/wallpapergen) serves.
file(GLOB_RECURSE QUENMARK_QML_FILES CONFIGURE_DEPENDS
  RELATIVE ${CMAKE_SOURCE_DIR}/QMLUI ${CMAKE_SOURCE_DIR}/QMLUI/*)
file(GLOB_RECURSE QUENMARK_RESOURCE_FILES CONFIGURE_DEPENDS
  RELATIVE ${CMAKE_SOURCE_DIR}/resources ${CMAKE_SOURCE_DIR}/resources/*)

set(_qrc "<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/\">\n")
set(QUENMARK_QML_ALIASES "")
foreach(f ${QUENMARK_QML_FILES})
  if(f MATCHES "^Welcome/")
    set(alias "welcome/QMLUI/${f}")
  elseif(f MATCHES "^MyDay/")
    set(alias "myday/QMLUI/${f}")
  else()
    set(alias "QMLUI/${f}")
  endif()
  if(f MATCHES "\\.qml$")
    list(APPEND QUENMARK_QML_ALIASES "${alias}")
  endif()
  string(APPEND _qrc "  <file alias=\"${alias}\">${CMAKE_SOURCE_DIR}/QMLUI/${f}</file>\n")
endforeach()
foreach(f ${QUENMARK_RESOURCE_FILES})
  # The backgrounds come with their own .qrc (served at their own urls).
  if(f MATCHES "^Wallpapers/")
    continue()
  endif()
  if(NOT f MATCHES "(^|/)README" AND NOT f MATCHES "\\.in$")
    string(APPEND _qrc "  <file alias=\"${f}\">${CMAKE_SOURCE_DIR}/resources/${f}</file>\n")
  endif()
endforeach()
# The manual (the README) and the support notes (the deliberate
# behaviours) that the Help menu opens.
string(APPEND _qrc "  <file alias=\"docs/README.md\">${CMAKE_SOURCE_DIR}/README.md</file>\n")
string(APPEND _qrc "  <file alias=\"docs/decisions.md\">${CMAKE_SOURCE_DIR}/docs/decisions.md</file>\n")
string(APPEND _qrc "</qresource>\n</RCC>\n")
file(WRITE ${CMAKE_BINARY_DIR}/quenmark.qrc.tmp "${_qrc}")
configure_file(${CMAKE_BINARY_DIR}/quenmark.qrc.tmp ${CMAKE_BINARY_DIR}/quenmark.qrc COPYONLY)

# The list of QML files, for the self-test that loads every one of them.
string(REPLACE ";" "\n" _qml_list "${QUENMARK_QML_ALIASES}")
file(WRITE ${CMAKE_BINARY_DIR}/qmlfiles.txt.tmp "${_qml_list}\n")
configure_file(${CMAKE_BINARY_DIR}/qmlfiles.txt.tmp ${CMAKE_BINARY_DIR}/qmlfiles.txt COPYONLY)
file(WRITE ${CMAKE_BINARY_DIR}/qmlfiles.qrc.tmp
  "<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/selftest\">\n  <file alias=\"qmlfiles.txt\">${CMAKE_BINARY_DIR}/qmlfiles.txt</file>\n</qresource>\n</RCC>\n")
configure_file(${CMAKE_BINARY_DIR}/qmlfiles.qrc.tmp ${CMAKE_BINARY_DIR}/qmlfiles.qrc COPYONLY)

# The QML and JavaScript files are compiled ahead of time by the Qt Quick
# Compiler (qmlcachegen, Debian's qtdeclarative5-dev-tools): the program
# carries their compiled units and registers them, so no start compiles QML
# (the first start of a user and every start with a new cache folder did).
# The other files of the .qrc stay resources as they were; the QML files
# keep their qrc: urls, so relative urls and imports resolve as before.
find_package(Qt5QuickCompiler REQUIRED)
qtquick_compiler_add_resources(QUENMARK_COMPILED_QML ${CMAKE_BINARY_DIR}/quenmark.qrc)

# An object library, so that the resources register themselves in every
# program that links it (no Q_INIT_RESOURCE needed).
add_library(quenmark_resources OBJECT
  ${QUENMARK_COMPILED_QML} ${CMAKE_BINARY_DIR}/qmlfiles.qrc
  ${CMAKE_SOURCE_DIR}/resources/Wallpapers/wallpapers.qrc)
target_link_libraries(quenmark_resources PRIVATE Qt5::Core Qt5::Qml)
