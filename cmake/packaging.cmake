# Installing the programs, and the packages made from that by CPack: a .deb on
# Linux (`cpack -G DEB` in the build folder, scripts/package-test.sh builds,
# installs, starts and removes it) and the installer tijorix-setup-<version>.exe
# on Windows (`cpack -G NSIS`).

include(GNUInstallDirs)

# tijorix-cli hands most commands to tijorix-cli-full in its own folder, so
# the two stay side by side.
install(TARGETS tijorix tijorix-cli tijorix-cli-full RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

if(UNIX AND NOT APPLE)
  set(TIJORIX_APP_ID com.tijorix.Tijorix)
  configure_file(packaging/linux/${TIJORIX_APP_ID}.metainfo.xml.in
    ${TIJORIX_GENERATED_DIR}/${TIJORIX_APP_ID}.metainfo.xml @ONLY)
  install(FILES packaging/linux/${TIJORIX_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${TIJORIX_GENERATED_DIR}/${TIJORIX_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  foreach(size 16 24 32 48 64 128 256 512)
    install(FILES packaging/linux/icons/${size}x${size}/apps/tijorix.png
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  install(FILES assets/logo.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
    RENAME tijorix.svg)
endif()

if(WIN32)
  # The Qt libraries and plug-ins beside tijorix.exe, gathered by windeployqt
  # from the Qt the program was built with.
  find_program(TIJORIX_WINDEPLOYQT windeployqt HINTS "${Qt6_DIR}/../../../bin")
  if(TIJORIX_WINDEPLOYQT)
    install(CODE "execute_process(COMMAND \"${TIJORIX_WINDEPLOYQT}\" --no-translations --no-compiler-runtime
      \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/tijorix.exe\" COMMAND_ERROR_IS_FATAL ANY)")
  else()
    message(WARNING "windeployqt not found: the installer would lack the Qt libraries")
  endif()
  include(InstallRequiredSystemLibraries)
endif()

set(CPACK_PACKAGE_NAME tijorix)
set(CPACK_PACKAGE_VENDOR "Tijorix")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Shop counter and books for small Indian shops")
set(CPACK_PACKAGE_DESCRIPTION
  "Tijorix keeps a small shop's books and runs its counter, offline first: the day book with
customer udhaar and supplier balances, GST invoices, items and stock, UPI QR codes, a
dashboard and the accountant's statements (P&L, balance sheet, GSTR-1, GSTR-3B).")
set(CPACK_PACKAGE_CONTACT "Tijorix maintainers <maintainers@tijorix.invalid>")
set(CPACK_PACKAGE_INSTALL_DIRECTORY Tijorix)
set(CPACK_PACKAGE_EXECUTABLES tijorix Tijorix)
set(CPACK_STRIP_FILES ON)

# Debian: the shared libraries' packages found by dpkg-shlibdeps (Qt, SQLite,
# qrcodegen, pocketsphinx, tesseract), plus what is loaded at run time and so
# invisible to it: the English data of the offline receipt reader is needed
# for it to read anything, the Hindi data is a bonus.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${TIJORIX_BUILD_NUMBER})
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "hicolor-icon-theme, tesseract-ocr-eng")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
  "fonts-noto-core, fonts-noto-color-emoji, qt6-speech-speechd-plugin | qt6-speech-flite-plugin, pocketsphinx-en-us, tesseract-ocr-hin")

# Windows: an NSIS installer named tijorix-setup-<version>.exe with a Start
# menu entry and an uninstaller.
set(CPACK_NSIS_DISPLAY_NAME Tijorix)
set(CPACK_NSIS_PACKAGE_NAME Tijorix)
set(CPACK_NSIS_MUI_ICON ${CMAKE_CURRENT_SOURCE_DIR}/runner/windows/tijorix.ico)
set(CPACK_NSIS_MUI_UNIICON ${CMAKE_CURRENT_SOURCE_DIR}/runner/windows/tijorix.ico)
set(CPACK_NSIS_INSTALLED_ICON_NAME bin\\\\tijorix.exe)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)

if(WIN32)
  set(CPACK_GENERATOR NSIS)
  set(CPACK_PACKAGE_FILE_NAME tijorix-setup-${PROJECT_VERSION})
else()
  set(CPACK_GENERATOR DEB)
endif()
include(CPack)
