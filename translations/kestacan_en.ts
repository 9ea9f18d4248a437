<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>AccessPoint</name>
    <message>
        <source> - ТД#1</source>
        <translation> - AP#1</translation>
    </message>
    <message>
        <source> - ТД#2</source>
        <translation> - AP#2</translation>
    </message>
</context>
<context>
    <name>AccessPointRules</name>
    <message>
        <source>Контроллер %1 работает в режиме двух точек доступа</source>
        <translation>Controller %1 works with two access points</translation>
    </message>
    <message>
        <source>Контроллер %1 не работает в режиме двух точек доступа</source>
        <translation>Controller %1 does not work with two access points</translation>
    </message>
</context>
<context>
    <name>AppSettings</name>
    <message>
        <source>Язык интерфейса не распознан: [ui] language=%1 (допустимо ru или en)</source>
        <translation>Interface language not recognised: [ui] language=%1 (ru or en allowed)</translation>
    </message>
</context>
<context>
    <name>AtomicFileWriter</name>
    <message>
        <source>нет права на запись в файл &quot;%1&quot;: %2</source>
        <translation>no permission to write the file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>символическая ссылка &quot;%1&quot; в общей папке &quot;%2&quot; принадлежит другому пользователю (uid %3): по ней файл не заменяется</source>
        <translation>the symbolic link &quot;%1&quot; in the shared folder &quot;%2&quot; belongs to another user (uid %3): the file is not replaced through it</translation>
    </message>
</context>
<context>
    <name>CliText</name>
    <message>
        <source>Адаптеры не найдены</source>
        <translation>No adapters found</translation>
    </message>
    <message>
        <source>Некорректный серийный номер: %1</source>
        <translation>Invalid serial number: %1</translation>
    </message>
    <message>
        <source>Устройство s/n:%1 не найдено</source>
        <translation>Device s/n:%1 not found</translation>
    </message>
    <message>
        <source>Неизвестный параметр: %1</source>
        <translation>Unknown option: %1</translation>
    </message>
    <message>
        <source>Лишний аргумент: %1</source>
        <translation>Unexpected argument: %1</translation>
    </message>
    <message>
        <source>Файл &quot;%1&quot; имеет другие жёсткие ссылки (%2): он будет заменён новым файлом, а они сохранят прежнее содержимое</source>
        <translation>File &quot;%1&quot; has other hard links (%2): it will be replaced by a new file and they will keep the old contents</translation>
    </message>
    <message>
        <source>Параметр --ap задан дважды</source>
        <translation>Option --ap given twice</translation>
    </message>
    <message>
        <source>Параметр --ap требует значение: 1 или 2</source>
        <translation>Option --ap needs a value: 1 or 2</translation>
    </message>
    <message>
        <source>Некорректная точка доступа: %1 (допустимо 1 или 2)</source>
        <translation>Invalid access point: %1 (1 or 2 allowed)</translation>
    </message>
    <message>
        <source>: укажите --ap 1 или --ap 2</source>
        <translation>: give --ap 1 or --ap 2</translation>
    </message>
    <message>
        <source>Некорректный режим работы: %1</source>
        <translation>Invalid working mode: %1</translation>
    </message>
    <message>
        <source>Некорректное количество точек доступа: %1</source>
        <translation>Invalid number of access points: %1</translation>
    </message>
    <message>
        <source>mode get SERIAL [--ap 1|2]    print the working mode: 1 Контроль, 2 Открыто, 3 Закрыто, 0 unknown (an error result exits 1)
  mode set SERIAL 1|2|3 [--ap 1|2]  set the working mode</source>
        <translation>mode get SERIAL [--ap 1|2]    print the working mode: 1 Control, 2 Open, 3 Closed, 0 unknown (an error result exits 1)
  mode set SERIAL 1|2|3 [--ap 1|2]  set the working mode</translation>
    </message>
    <message>
        <source>Параметр %1 требует значение</source>
        <translation>Option %1 needs a value</translation>
    </message>
    <message>
        <source>Некорректное число событий: %1</source>
        <translation>Invalid number of events: %1</translation>
    </message>
    <message>
        <source>Некорректное время: %1</source>
        <translation>Invalid time: %1</translation>
    </message>
    <message>
        <source>Параметр %1 задан дважды</source>
        <translation>Option %1 given twice</translation>
    </message>
    <message>
        <source>Устройство s/n:%1 отключено от %2</source>
        <translation>Device s/n:%1 disconnected from %2</translation>
    </message>
    <message>
        <source>Все адаптеры отключены: %1</source>
        <translation>All adapters disconnected: %1</translation>
    </message>
    <message>
        <source>Параметр -o задан дважды</source>
        <translation>Option -o given twice</translation>
    </message>
    <message>
        <source>Параметр -o требует значение</source>
        <translation>Option -o needs a value</translation>
    </message>
    <message>
        <source>Считано ключей: %1</source>
        <translation>Keys read: %1</translation>
    </message>
    <message>
        <source>Записано ключей: %1 из %2</source>
        <translation>Keys written: %1 of %2</translation>
    </message>
    <message>
        <source>Не удалось сохранить ключи в файл: </source>
        <translation>Could not save the keys to the file: </translation>
    </message>
    <message>
        <source>Не удалось сохранить ключи в файл &quot;%1&quot;: %2</source>
        <translation>Could not save the keys to the file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Строка %1: тип &quot;%2&quot; не найден, ключ считан как обычный ключ</source>
        <translation>Line %1: type &quot;%2&quot; not found, the key was read as an ordinary key</translation>
    </message>
    <message>
        <source>Ещё строк с неизвестным типом, считанных как обычный ключ: %1</source>
        <translation>More lines of an unknown type read as an ordinary key: %1</translation>
    </message>
    <message>
        <source>Отброшено дубликатов номеров: %1</source>
        <translation>Duplicate numbers dropped: %1</translation>
    </message>
    <message>
        <source>Записано ключей: %1</source>
        <translation>Keys written: %1</translation>
    </message>
    <message>
        <source>Строк файла пропущено: %1, отброшено (типы, которые устройство не принимает): %2</source>
        <translation>File lines skipped: %1, dropped (types the device does not take): %2</translation>
    </message>
    <message>
        <source>Не удалось открыть файл &quot;%1&quot;: %2</source>
        <translation>Could not open the file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Ошибка чтения ключей из файла &quot;%1&quot;: строка %2 содержит больше трёх полей</source>
        <translation>Error reading keys from the file &quot;%1&quot;: line %2 has more than three fields</translation>
    </message>
    <message>
        <source>В файле &quot;%1&quot; нет ни одного ключа: память контроллера не очищена. Чтобы только очистить её, укажите --allow-empty</source>
        <translation>The file &quot;%1&quot; holds no key: the controller&apos;s memory was not erased. To only erase it, give --allow-empty</translation>
    </message>
    <message>
        <source>Концентратор s/n:%1: нет ответа на запрос списка устройств</source>
        <translation>Hub s/n:%1: no answer to the device list request</translation>
    </message>
    <message>
        <source>Устройство s/n:%1: нет ответа на запрос режима</source>
        <translation>Device s/n:%1: no answer to the mode request</translation>
    </message>
    <message>
        <source>Использование: kestacan-cli [--port NAME]... [--timeout MS] [--names FILE] [--verbose] [--lang ru|en] COMMAND ...

  --port NAME    adapter port to use (repeatable); without it adapters are found by their USB ids
  --timeout MS   time-out of one exchange (default 2000)
  --names FILE   device-names file (dvsnames.db) for the device names
  --verbose      print the system messages (adapters found, lists updated)
  --lang ru|en   the language of messages and output (Russian or English)
  --version      print the version and exit
Options may stand before or after the command; &quot;--&quot; ends them (for a name that begins with &quot;-&quot;).

Commands:
</source>
        <translation>Usage: kestacan-cli [--port NAME]... [--timeout MS] [--names FILE] [--verbose] [--lang ru|en] COMMAND ...

  --port NAME    adapter port to use (repeatable); without it adapters are found by their USB ids
  --timeout MS   time-out of one exchange (default 2000)
  --names FILE   device-names file (dvsnames.db) for the device names
  --verbose      print the system messages (adapters found, lists updated)
  --lang ru|en   the language of messages and output (Russian or English)
  --version      print the version and exit
Options may stand before or after the command; &quot;--&quot; ends them (for a name that begins with &quot;-&quot;).

Commands:
</translation>
    </message>
    <message>
        <source>
Exit codes: 0 success; 1 the device answered with an error or a refusal stopped the operation
(also a record outside its page&apos;s limits, or output that could not be written);
2 usage error (also a name that can&apos;t be stored, a record of the wrong length or not hex);
3 no answer, unknown device, no adapter found
(scan, events, overview) or every adapter gone (events). Ended by SIGTERM, SIGINT or SIGHUP: 128 + the
signal&apos;s number (events, overview: 0); the ports are closed first.
</source>
        <translation>
Exit codes: 0 success; 1 the device answered with an error or a refusal stopped the operation
(also a record outside its page&apos;s limits, or output that could not be written);
2 usage error (also a name that can&apos;t be stored, a record of the wrong length or not hex);
3 no answer, unknown device, no adapter found
(scan, events, overview) or every adapter gone (events). Ended by SIGTERM, SIGINT or SIGHUP: 128 + the
signal&apos;s number (events, overview: 0); the ports are closed first.
</translation>
    </message>
    <message>
        <source>Ошибка записи в стандартный вывод: %1</source>
        <translation>Error writing to standard output: %1</translation>
    </message>
    <message>
        <source>Некорректный тайм-аут: %1</source>
        <translation>Invalid time-out: %1</translation>
    </message>
    <message>
        <source>Использование: kestacan-cli %1</source>
        <translation>Usage: kestacan-cli %1</translation>
    </message>
    <message>
        <source>Неизвестная команда: %1</source>
        <translation>Unknown command: %1</translation>
    </message>
    <message>
        <source>Параметр --map ждёт СТАРЫЙ=НОВЫЙ: %1</source>
        <translation>Option --map expects OLD=NEW: %1</translation>
    </message>
    <message>
        <source>Устройство %1 указано в --map дважды</source>
        <translation>Device %1 named twice in --map</translation>
    </message>
    <message>
        <source>Параметр --map только для site restore</source>
        <translation>Option --map is only for site restore</translation>
    </message>
    <message>
        <source>Параметр --dry-run только для site restore</source>
        <translation>Option --dry-run is only for site restore</translation>
    </message>
    <message>
        <source>Серийный номер</source>
        <translation>Serial number</translation>
    </message>
    <message>
        <source>Тип</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Имя</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Записей</source>
        <translation>Records</translation>
    </message>
    <message>
        <source>Ключей</source>
        <translation>Keys</translation>
    </message>
    <message>
        <source>Результат</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>Концентратор s/n:%1: %2</source>
        <translation>Hub s/n:%1: %2</translation>
    </message>
    <message>
        <source>Порт %1: адаптер не ответил, его устройств нет в копии</source>
        <translation>Port %1: the adapter did not answer, its devices are not in the backup</translation>
    </message>
    <message>
        <source>Копия неполная: не все устройства считаны</source>
        <translation>The backup is incomplete: not every device was read</translation>
    </message>
    <message>
        <source>Устройства %1 нет в копии</source>
        <translation>Device %1 is not in the backup</translation>
    </message>
    <message>
        <source>Ничего не отправлено (--dry-run)</source>
        <translation>Nothing sent (--dry-run)</translation>
    </message>
    <message>
        <source>Устройство</source>
        <translation>Device</translation>
    </message>
</context>
<context>
    <name>DeviceRenamer</name>
    <message>
        <source>Изменить имя контроллера (s/n: %1)</source>
        <translation>Rename controller (s/n: %1)</translation>
    </message>
    <message>
        <source>Укажите новое имя контроллера</source>
        <translation>Enter the controller&apos;s new name</translation>
    </message>
</context>
<context>
    <name>DvsNamesFile</name>
    <message>
        <source>Не удалось открыть файл имён %1: %2</source>
        <translation>Could not open the names file %1: %2</translation>
    </message>
    <message>
        <source>Файл имён %1 повреждён (запись с позиции %2), загрузка остановлена</source>
        <translation>The names file %1 is damaged (record at offset %2); loading stopped</translation>
    </message>
    <message>
        <source>Файл имён %1 повреждён (запись с позиции %2: имя не расшифровано: проверьте параметр passphrase), загрузка остановлена</source>
        <translation>The names file %1 is damaged (record at offset %2: the name does not decrypt: check the passphrase setting); loading stopped</translation>
    </message>
    <message>
        <source>Недопустимое имя контроллера!</source>
        <translation>Invalid controller name!</translation>
    </message>
    <message>
        <source>Недопустимый символ в имени</source>
        <translation>Invalid character in the name</translation>
    </message>
    <message>
        <source>Имя контроллера содержит символы, которые нельзя сохранить</source>
        <translation>The controller name has characters that cannot be stored</translation>
    </message>
    <message>
        <source>Имя контроллера не должно быть длиннее %1 символов</source>
        <translation>The controller name must not be longer than %1 characters</translation>
    </message>
</context>
<context>
    <name>InterfaceLanguage</name>
    <message>
        <source>Параметр --lang требует значение: ru или en</source>
        <translation>Option --lang needs a value: ru or en</translation>
    </message>
    <message>
        <source>Неизвестный язык: %1 (допустимо ru или en)</source>
        <translation>Unknown language: %1 (ru or en allowed)</translation>
    </message>
</context>
<context>
    <name>NamesService</name>
    <message>
        <source>Недопустимое имя контроллера!</source>
        <translation>Invalid controller name!</translation>
    </message>
    <message>
        <source>Не удалось изменить имя контроллера!</source>
        <translation>Could not rename the controller!</translation>
    </message>
</context>
<context>
    <name>OpError</name>
    <message>
        <source>Команда не выполнена</source>
        <translation>Command failed</translation>
    </message>
    <message>
        <source>Некорректный ответ</source>
        <translation>Invalid answer</translation>
    </message>
    <message>
        <source>Ошибка №%1</source>
        <translation>Error %1</translation>
    </message>
    <message>
        <source>Устройство не выбрано</source>
        <translation>No device selected</translation>
    </message>
    <message>
        <source>Операция не применима к выбранному устройству</source>
        <translation>The operation does not apply to the selected device</translation>
    </message>
</context>
<context>
    <name>PortLockFile</name>
    <message>
        <source>порт заблокирован устаревшим файлом блокировки другого пользователя (uid %1): %2 (процесса %3 больше нет); удалите этот файл</source>
        <translation>the port is locked by another user&apos;s stale lock file (uid %1): %2 (process %3 no longer exists); delete this file</translation>
    </message>
</context>
<context>
    <name>Prompt</name>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
</context>
<context>
    <name>RegularFile</name>
    <message>
        <source>&quot;%1&quot; не является обычным файлом</source>
        <translation>&quot;%1&quot; is not a regular file</translation>
    </message>
    <message>
        <source>файл &quot;%1&quot; слишком велик</source>
        <translation>the file &quot;%1&quot; is too large</translation>
    </message>
</context>
<context>
    <name>SiteBackup</name>
    <message>
        <source>устройство не найдено на объекте</source>
        <translation>device not found on the site</translation>
    </message>
    <message>
        <source>устройство не ответило на запрос режима точек доступа</source>
        <translation>the device did not answer the access point mode request</translation>
    </message>
    <message>
        <source>нет ответа на запрос списка устройств</source>
        <translation>no answer to the device list request</translation>
    </message>
    <message>
        <source>чтение конфигурации</source>
        <translation>reading configuration</translation>
    </message>
    <message>
        <source>чтение режима работы</source>
        <translation>reading working mode</translation>
    </message>
    <message>
        <source>чтение ключей</source>
        <translation>reading keys</translation>
    </message>
    <message>
        <source>Копия не сохранена: %1</source>
        <translation>Backup not saved: %1</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1 ТД#%2: %3</source>
        <translation>%1 AP#%2: %3</translation>
    </message>
</context>
<context>
    <name>SiteDiff</name>
    <message>
        <source>ТД#%1 </source>
        <translation>AP#%1 </translation>
    </message>
    <message>
        <source>запись конфигурации: </source>
        <translation>configuration record: </translation>
    </message>
    <message>
        <source>нет в копии</source>
        <translation>not in the backup</translation>
    </message>
    <message>
        <source>нет на объекте</source>
        <translation>not on the site</translation>
    </message>
    <message>
        <source>в копии не считано: %1</source>
        <translation>not read in the backup: %1</translation>
    </message>
    <message>
        <source>тип: %1 → %2</source>
        <translation>type: %1 → %2</translation>
    </message>
    <message>
        <source>устройство не ответило на запрос режима точек доступа</source>
        <translation>the device did not answer the access point mode request</translation>
    </message>
    <message>
        <source>режим точек доступа: %1 → %2</source>
        <translation>access point mode: %1 → %2</translation>
    </message>
    <message>
        <source>имя: &quot;%1&quot; → &quot;%2&quot;</source>
        <translation>name: &quot;%1&quot; → &quot;%2&quot;</translation>
    </message>
    <message>
        <source>чтение конфигурации</source>
        <translation>reading configuration</translation>
    </message>
    <message>
        <source>чтение режима работы</source>
        <translation>reading working mode</translation>
    </message>
    <message>
        <source>режим работы%1: %2 → %3</source>
        <translation>working mode%1: %2 → %3</translation>
    </message>
    <message>
        <source>файл ключей %1: %2</source>
        <translation>key file %1: %2</translation>
    </message>
    <message>
        <source>файл ключей %1 повреждён</source>
        <translation>key file %1 is damaged</translation>
    </message>
    <message>
        <source>чтение ключей</source>
        <translation>reading keys</translation>
    </message>
    <message>
        <source>ключи%1: добавлено %2</source>
        <translation>keys%1: added %2</translation>
    </message>
    <message>
        <source>ключи%1: удалено %2</source>
        <translation>keys%1: removed %2</translation>
    </message>
</context>
<context>
    <name>SiteFile</name>
    <message>
        <source>нет поля &quot;%1&quot;</source>
        <translation>no field &quot;%1&quot;</translation>
    </message>
    <message>
        <source>ожидается строка</source>
        <translation>a string expected</translation>
    </message>
    <message>
        <source>ожидается целое число от %1 до %2</source>
        <translation>an integer from %1 to %2 expected</translation>
    </message>
    <message>
        <source>ожидается true или false</source>
        <translation>true or false expected</translation>
    </message>
    <message>
        <source>ожидается серийный номер из восьми шестнадцатеричных цифр</source>
        <translation>a serial number of eight hex digits expected</translation>
    </message>
    <message>
        <source>пустая причина</source>
        <translation>empty reason</translation>
    </message>
    <message>
        <source>ожидается объект</source>
        <translation>an object expected</translation>
    </message>
    <message>
        <source>ожидается список</source>
        <translation>a list expected</translation>
    </message>
    <message>
        <source>&quot;%1&quot; не точка доступа (&quot;1&quot;, &quot;2&quot; или &quot;whole&quot;)</source>
        <translation>&quot;%1&quot; is not an access point (&quot;1&quot;, &quot;2&quot; or &quot;whole&quot;)</translation>
    </message>
    <message>
        <source>ожидается запись шестнадцатеричными цифрами</source>
        <translation>a record in hex digits expected</translation>
    </message>
    <message>
        <source>ожидается &quot;%1&quot;</source>
        <translation>&quot;%1&quot; expected</translation>
    </message>
    <message>
        <source>Файл %1 повреждён: %2 (байт %3)</source>
        <translation>The file %1 is damaged: %2 (byte %3)</translation>
    </message>
    <message>
        <source>Файл %1 повреждён: ожидается объект JSON</source>
        <translation>The file %1 is damaged: a JSON object expected</translation>
    </message>
    <message>
        <source>Копия сделана в формате %1, эта программа читает формат до %2: нужна более новая версия программы</source>
        <translation>The backup is in format %1; this program reads formats up to %2: a newer version of the program is needed</translation>
    </message>
    <message>
        <source>ожидается дата и время ISO 8601</source>
        <translation>an ISO 8601 date and time expected</translation>
    </message>
    <message>
        <source>устройство %1 указано дважды</source>
        <translation>device %1 is listed twice</translation>
    </message>
    <message>
        <source>Папка копии &quot;%1&quot; не найдена</source>
        <translation>Backup folder &quot;%1&quot; not found</translation>
    </message>
    <message>
        <source>Не удалось прочитать &quot;%1&quot;: %2</source>
        <translation>Could not read &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Файл %1 повреждён: %2</source>
        <translation>The file %1 is damaged: %2</translation>
    </message>
</context>
<context>
    <name>SiteFolderWriter</name>
    <message>
        <source>не указана папка</source>
        <translation>no folder given</translation>
    </message>
    <message>
        <source>&quot;%1&quot; уже существует: копия пишется только в новую папку</source>
        <translation>&quot;%1&quot; already exists: a backup is written only to a new folder</translation>
    </message>
    <message>
        <source>папки &quot;%1&quot; нет</source>
        <translation>the folder &quot;%1&quot; does not exist</translation>
    </message>
    <message>
        <source>не удалось создать временную папку в &quot;%1&quot;: %2</source>
        <translation>could not create a temporary folder in &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>временная папка не создана</source>
        <translation>the temporary folder was not created</translation>
    </message>
    <message>
        <source>не удалось создать папку &quot;%1&quot;</source>
        <translation>could not create the folder &quot;%1&quot;</translation>
    </message>
    <message>
        <source>не удалось записать &quot;%1&quot;: %2</source>
        <translation>could not write &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>не удалось переименовать временную папку в &quot;%1&quot;: %2</source>
        <translation>could not rename the temporary folder to &quot;%1&quot;: %2</translation>
    </message>
</context>
<context>
    <name>SiteOperation</name>
    <message>
        <source>готово</source>
        <translation>done</translation>
    </message>
    <message>
        <source>ошибка</source>
        <translation>error</translation>
    </message>
    <message>
        <source>отказ</source>
        <translation>refused</translation>
    </message>
    <message>
        <source>нет на объекте</source>
        <translation>not on the site</translation>
    </message>
    <message>
        <source>остановлено</source>
        <translation>stopped</translation>
    </message>
    <message>
        <source>совпадает</source>
        <translation>same</translation>
    </message>
    <message>
        <source>отличается</source>
        <translation>differs</translation>
    </message>
    <message>
        <source>нет в копии</source>
        <translation>not in the backup</translation>
    </message>
    <message>
        <source> ТД#%1</source>
        <translation> AP#%1</translation>
    </message>
</context>
<context>
    <name>SiteRestore</name>
    <message>
        <source>Устройства %1 нет в копии</source>
        <translation>Device %1 is not in the backup</translation>
    </message>
    <message>
        <source>Устройства %1 и %2 копии восстанавливаются на одно устройство %3</source>
        <translation>Devices %1 and %2 of the backup are restored onto the same device %3</translation>
    </message>
    <message>
        <source>устройство не было считано при создании копии (%1)</source>
        <translation>the device was not read when the backup was made (%1)</translation>
    </message>
    <message>
        <source>тип устройства на объекте %1, в копии %2</source>
        <translation>device type on the site %1, in the backup %2</translation>
    </message>
    <message>
        <source>устройство не ответило на запрос режима точек доступа</source>
        <translation>the device did not answer the access point mode request</translation>
    </message>
    <message>
        <source>режим точек доступа на объекте %1, в копии %2: устройство его не переключает</source>
        <translation>access point mode on the site %1, in the backup %2: the device does not switch it</translation>
    </message>
    <message>
        <source>режим точек доступа: %1 → %2</source>
        <translation>access point mode: %1 → %2</translation>
    </message>
    <message>
        <source>в копии лишняя запись конфигурации%1</source>
        <translation>the backup has an extra configuration record%1</translation>
    </message>
    <message>
        <source>в копии нет записи конфигурации%1</source>
        <translation>the backup has no configuration record%1</translation>
    </message>
    <message>
        <source>запись конфигурации%1: %2</source>
        <translation>configuration record%1: %2</translation>
    </message>
    <message>
        <source>запись конфигурации%1 (байт: %2)</source>
        <translation>configuration record%1 (bytes: %2)</translation>
    </message>
    <message>
        <source>в копии неверный режим работы%1</source>
        <translation>the backup has an invalid working mode%1</translation>
    </message>
    <message>
        <source>режим работы%1: %2</source>
        <translation>working mode%1: %2</translation>
    </message>
    <message>
        <source>в копии нет файла ключей%1</source>
        <translation>the backup has no key file%1</translation>
    </message>
    <message>
        <source>файл ключей %1: %2</source>
        <translation>key file %1: %2</translation>
    </message>
    <message>
        <source>слишком много строк</source>
        <translation>too many lines</translation>
    </message>
    <message>
        <source>строка %1 содержит больше трёх полей</source>
        <translation>line %1 has more than three fields</translation>
    </message>
    <message>
        <source>строка %1: тип &quot;%2&quot; не найден</source>
        <translation>line %1: type &quot;%2&quot; not found</translation>
    </message>
    <message>
        <source>строк без номера ключа или с повторным номером: %1</source>
        <translation>lines without a key number or with a repeated number: %1</translation>
    </message>
    <message>
        <source>файл ключей %1 повреждён: %2</source>
        <translation>key file %1 is damaged: %2</translation>
    </message>
    <message>
        <source>ключи%1: очистить память и записать %2 (%3)</source>
        <translation>keys%1: clear the memory and write %2 (%3)</translation>
    </message>
    <message>
        <source>имя: &quot;%1&quot;</source>
        <translation>name: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>переключение режима точек доступа</source>
        <translation>switching the access point mode</translation>
    </message>
    <message>
        <source>запись конфигурации</source>
        <translation>writing configuration</translation>
    </message>
    <message>
        <source>режим работы</source>
        <translation>working mode</translation>
    </message>
    <message>
        <source>запись ключей</source>
        <translation>writing keys</translation>
    </message>
    <message>
        <source>имя не сохранено: %1</source>
        <translation>name not saved: %1</translation>
    </message>
</context>
<context>
    <name>WidgetPrompt</name>
    <message>
        <source>Да</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Нет</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>kesta::AccessPointDialog</name>
    <message>
        <source>Выберите точку доступа</source>
        <translation>Choose the access point</translation>
    </message>
</context>
<context>
    <name>kesta::ComExchange</name>
    <message>
        <source>Обновлён список устройств RAV2IDI_%1</source>
        <translation>Device list of RAV2IDI_%1 updated</translation>
    </message>
</context>
<context>
    <name>kesta::ConnectionDialog</name>
    <message>
        <source>Настройки подключения</source>
        <translation>Connection settings</translation>
    </message>
    <message>
        <source>Автоподключение</source>
        <translation>Connect automatically</translation>
    </message>
    <message>
        <source>Выбор номера COM-порта из списка</source>
        <translation>Choose the COM port from the list</translation>
    </message>
    <message>
        <source>Ручной ввод номера COM-порта </source>
        <translation>Enter the COM port by hand </translation>
    </message>
    <message>
        <source>Порт:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>Применить</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Способ подключения:</source>
        <translation>Connection method:</translation>
    </message>
</context>
<context>
    <name>kesta::DebugConsole</name>
    <message>
        <source>Сервис</source>
        <translation>Service</translation>
    </message>
    <message>
        <source>Сервисные инструменты ключей в главном окне</source>
        <translation>Service key tools in the main window</translation>
    </message>
    <message>
        <source>Сохранить трассировку</source>
        <translation>Save trace</translation>
    </message>
    <message>
        <source>Текст (*.txt)</source>
        <translation>Text (*.txt)</translation>
    </message>
    <message>
        <source>Не удалось сохранить трассировку в файл &quot;%1&quot;: %2</source>
        <translation>Could not save the trace to the file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Трассировка сохранена в файл &quot;%1&quot;</source>
        <translation>Trace saved to the file &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Debug</source>
        <translation>Debug</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Send</translation>
    </message>
</context>
<context>
    <name>kesta::Discovery</name>
    <message>
        <source>порт закрылся во время опроса</source>
        <translation>the port closed during the scan</translation>
    </message>
    <message>
        <source>не удалось передать запрос</source>
        <translation>the request could not be sent</translation>
    </message>
    <message>
        <source>нет ответа</source>
        <translation>no answer</translation>
    </message>
    <message>
        <source>ответ не от адаптера</source>
        <translation>the answer is not from an adapter</translation>
    </message>
    <message>
        <source>устройство типа %1 не является адаптером</source>
        <translation>a device of type %1 is not an adapter</translation>
    </message>
    <message>
        <source>Устройство s/n:%1 (fw: %2) подключено на %3</source>
        <translation>Device s/n:%1 (fw: %2) connected on %3</translation>
    </message>
    <message>
        <source>это папка, а не последовательный порт</source>
        <translation>this is a folder, not a serial port</translation>
    </message>
    <message>
        <source>порт занят другой программой</source>
        <translation>the port is in use by another program</translation>
    </message>
    <message>
        <source>нет доступа: добавьте пользователя в группу dialout или установите правило udev для адаптеров (см. README)</source>
        <translation>no access: add the user to the dialout group or install the udev rule for the adapters (see README)</translation>
    </message>
    <message>
        <source>нет такого порта</source>
        <translation>no such port</translation>
    </message>
    <message>
        <source>не является последовательным портом</source>
        <translation>is not a serial port</translation>
    </message>
    <message>
        <source>не удалось открыть: %1</source>
        <translation>could not open: %1</translation>
    </message>
    <message>
        <source>Порт %1 пропущен: %2</source>
        <translation>Port %1 passed over: %2</translation>
    </message>
    <message>
        <source>Устройство s/n:%1 отключено от %2</source>
        <translation>Device s/n:%1 disconnected from %2</translation>
    </message>
</context>
<context>
    <name>kesta::MainWindow</name>
    <message>
        <source>Обнаружен запущенный сервер &quot;ТАВ - Контроль доступа&quot;.
Сервер &quot;ТАВ - Контроль доступа&quot; автоматически устанавливает соединение с CAN-устройствами подключёнными к этому компьютеру.
Для того чтобы работать с CAN-устройствами через данную программу, необходимо завершить работу сервера &quot;ТАВ - Контроль доступа&quot;.

Завершить работу сервера &quot;ТАВ - Контроль доступа&quot; сейчас?</source>
        <translation>The &quot;TAV Access Control&quot; server is running.
The &quot;TAV Access Control&quot; server connects to the CAN devices attached to this computer by itself.
To work with the CAN devices through this program, the &quot;TAV Access Control&quot; server must be stopped.

Stop the &quot;TAV Access Control&quot; server now?</translation>
    </message>
    <message>
        <source>Кеста CAN  %1</source>
        <translation>Kesta CAN  %1</translation>
    </message>
    <message>
        <source>Конфигурация и режим работы</source>
        <translation>Configuration and working mode</translation>
    </message>
    <message>
        <source>Ключи</source>
        <translation>Keys</translation>
    </message>
    <message>
        <source>События</source>
        <translation>Events</translation>
    </message>
    <message>
        <source>Объект</source>
        <translation>Site</translation>
    </message>
    <message>
        <source>*Ключи*</source>
        <translation>*Keys*</translation>
    </message>
    <message>
        <source>Резервная копия объекта</source>
        <translation>Site backup</translation>
    </message>
    <message>
        <source>Сохранить, восстановить или сравнить конфигурацию и ключи всех устройств объекта</source>
        <translation>Save, restore or compare the configuration and keys of every device of the site</translation>
    </message>
    <message>
        <source>настройки подключения</source>
        <translation>connection settings</translation>
    </message>
    <message>
        <source>Устройств подключено: %1</source>
        <translation>Devices connected: %1</translation>
    </message>
    <message>
        <source>Устройство %1</source>
        <translation>Device %1</translation>
    </message>
    <message>
        <source>Устройство &quot;%1&quot; (%2)</source>
        <translation>Device &quot;%1&quot; (%2)</translation>
    </message>
    <message>
        <source>Устройств подключено: 0</source>
        <translation>Devices connected: 0</translation>
    </message>
    <message>
        <source>Программа запущена</source>
        <translation>Program started</translation>
    </message>
    <message>
        <source>ВНИМАНИЕ! Обнаружен запущенный сервер ТАВ - Контроль доступа.</source>
        <translation>WARNING! The TAV Access Control server is running.</translation>
    </message>
    <message>
        <source>ВНИМАНИЕ!</source>
        <translation>WARNING!</translation>
    </message>
    <message>
        <source>Сервер ТАВ - Контроль доступа завершил работу.</source>
        <translation>The TAV Access Control server has stopped.</translation>
    </message>
    <message>
        <source>Не удалось завершить работу сервера ТАВ - Контроль доступа.</source>
        <translation>Could not stop the TAV Access Control server.</translation>
    </message>
    <message>
        <source>Не удалось завершить работу сервера ТАВ - Контроль доступа: %1</source>
        <translation>Could not stop the TAV Access Control server: %1</translation>
    </message>
    <message>
        <source>Сервер ТАВ - Контроль доступа не завершил работу.</source>
        <translation>The TAV Access Control server did not stop.</translation>
    </message>
</context>
<context>
    <name>kesta::SiteBackupDialog</name>
    <message>
        <source>Резервная копия объекта</source>
        <translation>Site backup</translation>
    </message>
    <message>
        <source>Сохранить…</source>
        <translation>Save…</translation>
    </message>
    <message>
        <source>Считать все устройства объекта в новую папку</source>
        <translation>Read every device of the site into a new folder</translation>
    </message>
    <message>
        <source>Восстановить…</source>
        <translation>Restore…</translation>
    </message>
    <message>
        <source>Записать устройствам объекта сохранённую копию</source>
        <translation>Write a saved backup to the site&apos;s devices</translation>
    </message>
    <message>
        <source>Сравнить…</source>
        <translation>Compare…</translation>
    </message>
    <message>
        <source>Показать, чем объект отличается от сохранённой копии</source>
        <translation>Show how the site differs from a saved backup</translation>
    </message>
    <message>
        <source>Вместе с ключами</source>
        <translation>Include keys</translation>
    </message>
    <message>
        <source>Устройства: %v из %m</source>
        <translation>Devices: %v of %m</translation>
    </message>
    <message>
        <source>Ключи: %v</source>
        <translation>Keys: %v</translation>
    </message>
    <message>
        <source>Остановить</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Закончить текущее устройство и остановиться</source>
        <translation>Finish the current device and stop</translation>
    </message>
    <message>
        <source>Копировать</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Скопировать выделенные строки (или всю таблицу) в буфер обмена</source>
        <translation>Copy the selected rows (or the whole table) to the clipboard</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Устройство %1 из %2: %3</source>
        <translation>Device %1 of %2: %3</translation>
    </message>
    <message>
        <source>Новая папка резервной копии</source>
        <translation>New backup folder</translation>
    </message>
    <message>
        <source>Копия не сохранена</source>
        <translation>Backup not saved</translation>
    </message>
    <message>
        <source>Копия сохранена неполной (не все устройства считаны): %1</source>
        <translation>Backup saved incomplete (not every device was read): %1</translation>
    </message>
    <message>
        <source>Копия сохранена: %1</source>
        <translation>Backup saved: %1</translation>
    </message>
    <message>
        <source>Не восстанавливать</source>
        <translation>Do not restore</translation>
    </message>
    <message>
        <source>Замена устройства</source>
        <translation>Device replacement</translation>
    </message>
    <message>
        <source>Устройства %1 (тип %2) нет на объекте. На какое устройство восстановить его копию?</source>
        <translation>Device %1 (type %2) is not on the site. Which device should its backup be restored to?</translation>
    </message>
    <message>
        <source>Папка резервной копии для восстановления</source>
        <translation>Backup folder to restore</translation>
    </message>
    <message>
        <source>%1 → %2 (замена)</source>
        <translation>%1 → %2 (replacement)</translation>
    </message>
    <message>
        <source>Ни одного устройства из копии нет на объекте.</source>
        <translation>None of the backup&apos;s devices is on the site.</translation>
    </message>
    <message>
        <source>Будут перезаписаны конфигурация, режимы работы, имена и ключи устройств:

%1

Продолжить?</source>
        <translation>The configuration, working modes, names and keys of these devices will be overwritten:

%1

Continue?</translation>
    </message>
    <message>
        <source>Будут перезаписаны конфигурация, режимы работы и имена устройств:

%1

Продолжить?</source>
        <translation>The configuration, working modes and names of these devices will be overwritten:

%1

Continue?</translation>
    </message>
    <message>
        <source>Восстановление объекта</source>
        <translation>Site restore</translation>
    </message>
    <message>
        <source>Восстановлено устройств: %1 из %2</source>
        <translation>Devices restored: %1 of %2</translation>
    </message>
    <message>
        <source>Папка резервной копии для сравнения</source>
        <translation>Backup folder to compare with</translation>
    </message>
    <message>
        <source>Объект совпадает с копией</source>
        <translation>The site matches the backup</translation>
    </message>
    <message>
        <source>Отличаются устройств: %1</source>
        <translation>Devices that differ: %1</translation>
    </message>
    <message>
        <source>Остановка после текущего устройства…</source>
        <translation>Stopping after the current device…</translation>
    </message>
</context>
<context>
    <name>kesta::SiteResultsModel</name>
    <message>
        <source>Серийный номер</source>
        <translation>Serial number</translation>
    </message>
    <message>
        <source>Тип</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Имя</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Записей</source>
        <translation>Records</translation>
    </message>
    <message>
        <source>Ключей</source>
        <translation>Keys</translation>
    </message>
    <message>
        <source>Результат</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>Подробности</source>
        <translation>Details</translation>
    </message>
</context>
<context>
    <name>kesta::StatusBar</name>
    <message>
        <source>настройки подключения</source>
        <translation>connection settings</translation>
    </message>
</context>
<context>
    <name>kesta::TraceView</name>
    <message>
        <source>Copy</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>Select all</translation>
    </message>
</context>
<context>
    <name>kesta::WaitDialog</name>
    <message>
        <source>Подождите, операция выполняется</source>
        <translation>Please wait, operation in progress</translation>
    </message>
    <message>
        <source>Прервать</source>
        <translation>Abort</translation>
    </message>
    <message>
        <source>Время прошло:</source>
        <translation>Elapsed:</translation>
    </message>
    <message>
        <source>Время осталось:</source>
        <translation>Remaining:</translation>
    </message>
</context>
</TS>
