# Writes the program's configuration file with the compiler path when there is
# none. The path is a host path; Wine's drive Z: is the host's root.
# cmake -DCONFIG_FILE=<file> -DCOMPILER_PATH=<host path of vcvars32.bat> -P WriteDefaultConfig.cmake
if(EXISTS ${CONFIG_FILE})
  return()
endif()
string(REPLACE "/" "\\" windows_path "Z:${COMPILER_PATH}")
file(WRITE ${CONFIG_FILE} "[Global]\r\nauto_flag=1\r\ncompiler_path=${windows_path}\r\n")
