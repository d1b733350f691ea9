# The Debian package (`scripts/package`): the install tree under /usr, with the shared
# libraries' packages found by dpkg-shlibdeps. GIO and librsvg are opened at run time, only for
# files the icon caches do not know, so they are named here rather than found.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tapcel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Tapcel developers <tapcel@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "keyboard launcher with a 3 x 3 grid of programs")
set(CPACK_PACKAGE_DESCRIPTION
    "Tapcel_es shows nine entries of a program list in a small 3 x 3 grid\nand starts the chosen one with a key: arrows, digits, a kana prefix or\nEnter. It ends as soon as it loses the focus, so it is meant to be bound\nto a hotkey. TapcelSetting edits the list.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libglib2.0-0, fonts-ipafont-gothic | fonts-noto-cjk | fonts-vlgothic")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "librsvg2-2, hicolor-icon-theme, shared-mime-info")
set(CPACK_STRIP_FILES ON)
include(CPack)
