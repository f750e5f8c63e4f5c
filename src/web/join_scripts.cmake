# Joins the page's scripts into one: cmake -DOUTPUT=FILE -DINPUTS="a.js|b.js"
# -P join_scripts.cmake. Each part keeps its file's name in a comment line, so
# that a line in the browser's console can be traced back to its file.
string(REPLACE "|" ";" inputs "${INPUTS}")
set(joined "")
foreach(input IN LISTS inputs)
  file(READ ${input} text)
  get_filename_component(name ${input} NAME)
  string(APPEND joined "// ---- ${name}\n${text}\n")
endforeach()
file(WRITE ${OUTPUT}.part "${joined}")
file(RENAME ${OUTPUT}.part ${OUTPUT})
