# How the browser build links: the game as kestrelgate.js and kestrelgate.wasm
# for the page in web/. The picture loaders, the database worker and the save's
# backup copy are threads (browser workers, started with the page); memory
# grows as the game needs it (from 64 MB: a new player's first frame needs
# about 34, the way in to the town about 100). The page passes the options of the address's
# query as the command line, mounts the save and the resources, and calls the
# kg_* functions of engine/web/WebBackend.cpp.
set(KG_WEB_PAGE ${CMAKE_SOURCE_DIR}/web)
target_link_options(kestrelgate PRIVATE
  -sPTHREAD_POOL_SIZE=6
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sMAXIMUM_MEMORY=2GB -Wno-pthreads-mem-growth
  -sENVIRONMENT=web,worker
  -sFORCE_FILESYSTEM=1
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${KG_WEB_PAGE}/library-functions.json
  -sEXPORTED_RUNTIME_METHODS=FS,callMain,addRunDependency,removeRunDependency
  -sEXPORTED_FUNCTIONS=_main,_kg_resize,_kg_pointer,_kg_wheel,_kg_back,_kg_visibility,_kg_step,_kg_frames,_kg_settled,_kg_in_transition
  --pre-js ${KG_WEB_PAGE}/save-store.js)
set_property(TARGET kestrelgate APPEND PROPERTY LINK_DEPENDS ${KG_WEB_PAGE}/save-store.js)
