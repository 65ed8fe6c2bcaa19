# A cross build cannot run what it builds, so the generators of tools/ are built for
# this machine as a project of their own, in host-tools/ under the build folder.
# Sets TARNIK_TOOL_<name> to each tool's path and TARNIK_TOOLS_DEPENDS to what to
# wait for: the target that builds them, and the tools themselves.
include(ExternalProject)
set(host_dir ${PROJECT_BINARY_DIR}/host-tools)
set(tool_names embed_tables render_icons resource_script cli_docs zone_names)
set(byproducts)
foreach(name IN LISTS tool_names)
  set(TARNIK_TOOL_${name} ${host_dir}/tools/tarnik_${name})
  list(APPEND byproducts ${TARNIK_TOOL_${name}})
endforeach()
ExternalProject_Add(tarnik_host_tools
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${host_dir}
  CMAKE_ARGS -DTARNIK_HOST_TOOLS_ONLY=ON -DCMAKE_BUILD_TYPE=Release
             -DTARNIK_ZONEINFO_DIR=${TARNIK_ZONEINFO_DIR} -DTARNIK_WINDOWS_ZONES_XML=${TARNIK_WINDOWS_ZONES_XML}
             -DTARNIK_CLDR_DIR=${TARNIK_CLDR_DIR}
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON # a change to a tool's source reaches the generated files
  BUILD_BYPRODUCTS ${byproducts})
set(TARNIK_TOOLS_DEPENDS tarnik_host_tools ${byproducts})
set(TARNIK_ZONE_NAMES_DEPENDS ${TARNIK_TOOLS_DEPENDS})
