# Writes a GResource description of every file below APP_DIR, each stored
# compressed under PREFIX. Usage: cmake -DAPP_DIR=… -DOUTPUT=… -DPREFIX=… -P this
file(GLOB_RECURSE files RELATIVE ${APP_DIR} ${APP_DIR}/*)
list(SORT files)
set(xml "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gresources>\n  <gresource prefix=\"${PREFIX}\">\n")
foreach(file IN LISTS files)
  string(REPLACE "&" "&amp;" escaped "${file}")
  string(REPLACE "<" "&lt;" escaped "${escaped}")
  string(APPEND xml "    <file compressed=\"true\">${escaped}</file>\n")
endforeach()
string(APPEND xml "  </gresource>\n</gresources>\n")
file(WRITE ${OUTPUT} "${xml}")
