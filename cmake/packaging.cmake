# Install rules and the two Debian packages (`./go package`, or cpack in the build folder):
#   wordgame         the client, its assets under /usr/share/wordgame, its settings in
#                    /etc/wordgame/client.json, a desktop entry that handles wordgame:// links
#                    and an icon;
#   wordgame-server  the server on the PATH (its admin command with it), a systemd unit that
#                    runs it as the system user wordgame-server with its data in
#                    /var/lib/wordgame-server, and its settings in /etc/wordgame-server/.
if(NOT TARGET wordgame OR NOT TARGET wordgame-server)
  return()
endif()

set(packaging ${WORDGAME_SOURCE_DIR}/packaging)

install(TARGETS wordgame RUNTIME DESTINATION bin COMPONENT client)
install(DIRECTORY ${WORDGAME_ASSETS_DIR}/ DESTINATION share/wordgame/assets COMPONENT client)
install(FILES ${packaging}/client.json DESTINATION /etc/wordgame COMPONENT client)
install(FILES ${packaging}/wordgame.desktop DESTINATION share/applications COMPONENT client)
install(FILES ${packaging}/wordgame.svg DESTINATION share/icons/hicolor/scalable/apps COMPONENT client)

install(TARGETS wordgame-server RUNTIME DESTINATION bin COMPONENT server)
install(FILES ${packaging}/server.conf DESTINATION /etc/wordgame-server COMPONENT server)
install(FILES ${packaging}/wordgame-server.service DESTINATION /lib/systemd/system COMPONENT server)
install(FILES ${WORDGAME_SOURCE_DIR}/docs/server.md DESTINATION share/doc/wordgame-server COMPONENT server)
install(DIRECTORY DESTINATION /var/lib/wordgame-server COMPONENT server)

# Maintainer scripts and conffiles go into the control archive under their Debian names.
set(control ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${control}/client ${control}/server)
file(WRITE ${control}/client/conffiles "/etc/wordgame/client.json\n")
file(WRITE ${control}/server/conffiles "/etc/wordgame-server/server.conf\n")
foreach(script postinst prerm postrm)
  configure_file(${packaging}/server-${script} ${control}/server/${script} COPYONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME wordgame)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_VENDOR "wordgame")
set(CPACK_PACKAGE_CONTACT "wordgame developers <wordgame@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL client server)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_CLIENT_PACKAGE_NAME wordgame)
set(CPACK_DEBIAN_CLIENT_PACKAGE_SECTION games)
set(CPACK_DEBIAN_CLIENT_PACKAGE_DEPENDS "fonts-noto-core, ca-certificates")
set(CPACK_DEBIAN_CLIENT_PACKAGE_CONTROL_EXTRA ${control}/client/conffiles)
set(CPACK_COMPONENT_CLIENT_DESCRIPTION "Persian five-letter word game\n The game client: the tutorial, solo and league matches against a wordgame-server.")
set(CPACK_DEBIAN_SERVER_PACKAGE_NAME wordgame-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION games)
set(CPACK_DEBIAN_SERVER_PACKAGE_DEPENDS "adduser")
set(CPACK_DEBIAN_SERVER_PACKAGE_RECOMMENDS "myspell-fa")
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA
  "${control}/server/conffiles;${control}/server/postinst;${control}/server/prerm;${control}/server/postrm")
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_COMPONENT_SERVER_DESCRIPTION "Game server of the Persian five-letter word game\n HTTPS REST and WSS/STOMP on one TLS port; SQLite, or PostgreSQL and Redis for several nodes.")
include(CPack)
