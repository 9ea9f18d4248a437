<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>AppSettings</name>
    <message>
        <source>Язык интерфейса не распознан: [ui] language=%1 (допустимо: %2)</source>
        <translation>Interface language not recognised: [ui] language=%1 (allowed: %2)</translation>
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
    <name>InterfaceLanguage</name>
    <message>
        <source>Параметр --lang требует значение: %1</source>
        <translation>Option --lang needs a value: %1</translation>
    </message>
    <message>
        <source>Неизвестный язык: %1 (допустимо: %2)</source>
        <translation>Unknown language: %1 (allowed: %2)</translation>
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
</TS>
