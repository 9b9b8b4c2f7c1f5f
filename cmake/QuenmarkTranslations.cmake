# The German and French translations: i18n/*.ts in the repository, compiled
# by lrelease at build time into .qm files that the resources serve as
# ":/i18n/i18n/plomvander_<language>.qm" (loaded by the start-up sequence).
# `cmake --build build --target update_translations` refreshes the .ts files
# from the sources (lupdate); new texts then need their translations.
find_package(Qt5LinguistTools REQUIRED)
set(QUENMARK_TS_FILES
  ${CMAKE_SOURCE_DIR}/i18n/plomvander_de.ts
  ${CMAKE_SOURCE_DIR}/i18n/plomvander_fr.ts)
set_source_files_properties(${QUENMARK_TS_FILES} PROPERTIES OUTPUT_LOCATION ${CMAKE_BINARY_DIR}/i18n)
qt5_add_translation(QUENMARK_QM_FILES ${QUENMARK_TS_FILES})

set(_tqrc "<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/i18n/i18n\">\n")
foreach(qm ${QUENMARK_QM_FILES})
  get_filename_component(qmname ${qm} NAME)
  string(APPEND _tqrc "  <file alias=\"${qmname}\">${qm}</file>\n")
endforeach()
string(APPEND _tqrc "</qresource>\n</RCC>\n")
file(WRITE ${CMAKE_BINARY_DIR}/translations.qrc.tmp "${_tqrc}")
configure_file(${CMAKE_BINARY_DIR}/translations.qrc.tmp ${CMAKE_BINARY_DIR}/translations.qrc COPYONLY)
set_source_files_properties(${CMAKE_BINARY_DIR}/translations.qrc PROPERTIES SKIP_AUTORCC ON)
qt5_add_resources(QUENMARK_TRANSLATION_RCC ${CMAKE_BINARY_DIR}/translations.qrc)
target_sources(quenmark_resources PRIVATE ${QUENMARK_TRANSLATION_RCC})

add_custom_target(update_translations
  COMMAND Qt5::lupdate -no-obsolete -locations none -extensions cpp,h,qml
          app core store preferences models controllers ui exchange sync platform QMLUI
          -ts ${QUENMARK_TS_FILES}
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
  COMMENT "Refreshing the translation sources")
