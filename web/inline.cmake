# Writes tarnik.html: the page's template with its style, the engine (emscripten's
# single-file script, the wasm inside) and the page's script put in its place.
#   cmake -DTEMPLATE=page.html -DSTYLE=page.css -DENGINE=tarnik_engine.js -DAPP=page.js -DOUTPUT=tarnik.html -P inline.cmake
file(READ ${TEMPLATE} page)
file(READ ${STYLE} style)
file(READ ${ENGINE} engine)
file(READ ${APP} app)
foreach(part style engine app)
  string(FIND "${${part}}" "</script" at)
  string(FIND "${${part}}" "</style" at2)
  if(NOT at EQUAL -1 OR NOT at2 EQUAL -1)
    message(FATAL_ERROR "${part} holds a closing tag, which would end the page's element early")
  endif()
endforeach()
string(REPLACE "/*STYLE*/" "${style}" page "${page}")
string(REPLACE "/*ENGINE*/" "${engine}" page "${page}")
string(REPLACE "/*APP*/" "${app}" page "${page}")
file(WRITE ${OUTPUT} "${page}")
