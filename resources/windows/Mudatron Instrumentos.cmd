@rem Mudatron Instrumentos: la ventana de instrumentos de mudatron.exe.
@start "" "%~dp0mudatron.exe" /instrumentos
