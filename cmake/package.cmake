# The Debian package: cpack -G DEB in a build tree (after building it). The library
# dependencies are found from the programs themselves (dpkg-shlibdeps); the package installs
# under /usr and the programs find their resources relative to /usr/bin.
set(CPACK_PACKAGE_NAME zavutil)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION "zavutil edits the career, pilots, route network and airport \
tables of an airline-pilot flight simulator on a full-screen terminal; zavtool does the same \
work from the command line, for scripts and checks.")
set(CPACK_PACKAGE_CONTACT "zavutil developers <zavutil@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Printing to LPT1/PRN goes through the spooler's lp; without it a report to a file still works.
# zavtool briefing --pdf prints the page through headless Chromium; without it the HTML page is
# still written.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups-bsd | cups-client, chromium")
set(CPACK_GENERATOR DEB)
include(CPack)
