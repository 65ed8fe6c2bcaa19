# The packages people install, made by CPack from the install rules and named after
# the project version:
#   Linux:   cpack --config build/CPackConfig.cmake      -> tarnik_1.0.0.1_amd64.deb
#   Windows: cpack --config build-win/CPackConfig.cmake  -> tarnik-1.0.0.1-win64.zip
# The Debian package holds both programs, the menu entry, the icons, the metainfo,
# tarnik-cli's manual page and completion, the copyright file and the changelog; its
# library dependencies are read off the binaries by dpkg-shlibdeps. The zip holds
# tarnik.exe, tarnik-cli.exe and a Chinese read-me, in a folder that runs where it
# is unpacked.
set(CPACK_PACKAGE_NAME tarnik)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "tarnik developers")
set(CPACK_PACKAGE_CONTACT "tarnik developers <maintainers@users.noreply.c-seed-20c9664d.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "convert date-time text to epoch milliseconds and back")
set(CPACK_PACKAGE_DESCRIPTION [=[
tarnik turns a date-time text such as 2013-05-20 13:14:15, read as wall-clock
time in UTC+8, into the count of milliseconds since 1970-01-01 00:00:00 UTC
that Java and JavaScript clocks use, and shows such a count as date-time text
in the local time zone. Its one dialog is in Simplified Chinese.

The command tarnik-cli does the same from a terminal, for one value or for
whole files, and annotates the epoch counts in a log.]=])
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_IGNORE_FILES "/build.*/;/\\\\.git/")

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME tarnik-${PROJECT_VERSION}-win64)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON) # unpacks into a folder of its own
  # Notepad reads a UTF-8 text with a byte-order mark as UTF-8 on every Windows.
  configure_file(${CMAKE_CURRENT_LIST_DIR}/windows/README.txt.in ${PROJECT_BINARY_DIR}/README.txt
                 @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${PROJECT_BINARY_DIR}/README.txt DESTINATION ${TARNIK_INSTALL_BINDIR})
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT) # tarnik_1.0.0.1_amd64.deb
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # Not libraries, so not on the binaries: without a CJK font every label of the
  # dialog is a row of boxes.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-microhei | fonts-noto-cjk")

  # Debian keeps the copyright and a compressed changelog in /usr/share/doc/tarnik.
  find_program(GZIP_PROGRAM gzip REQUIRED)
  set(doc_dir ${PROJECT_BINARY_DIR}/packaging/doc)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in ${doc_dir}/changelog @ONLY)
  add_custom_command(OUTPUT ${doc_dir}/changelog.gz
    COMMAND ${GZIP_PROGRAM} -9nkf ${doc_dir}/changelog
    DEPENDS ${doc_dir}/changelog
    COMMENT "Compressing the changelog")
  add_custom_target(tarnik_changelog ALL DEPENDS ${doc_dir}/changelog.gz)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/copyright ${doc_dir}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
# The web page, from the emscripten build beside this one (web/), which the README's
# test command builds after this one: under /usr/share/tarnik/web/, or beside the
# programs in the zip. A package made without it says so (the checks of both
# packages look for it).
set(TARNIK_WEB_BUILD_DIR ${PROJECT_SOURCE_DIR}/build-web CACHE PATH "The emscripten build whose page the packages carry")
set(web_page ${TARNIK_WEB_BUILD_DIR}/web/tarnik.html)
if(WIN32)
  set(web_destination ${TARNIK_INSTALL_BINDIR})
else()
  set(web_destination ${CMAKE_INSTALL_DATADIR}/tarnik/web)
endif()
install(CODE "if(NOT EXISTS \"${web_page}\")
  message(WARNING \"${web_page} is not built (emcmake cmake -S . -B build-web && cmake --build build-web): the package has no web page\")
endif()")
install(FILES ${web_page} DESTINATION ${web_destination} OPTIONAL)
include(CPack)
