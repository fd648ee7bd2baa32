@echo off
rem The environment of the stand-in build tools: cl.exe and lib.exe beside this file.
set "PATH=%~dp0;%PATH%"
