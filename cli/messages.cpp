#include "cli/messages.h"

const char* const usage_part_one =
    "\n"
    "Использование:\n"
    " Vaxlim <f1> <f2> [{-tzhh:mm:ss.tt | -fz<avi> | -s<softfile> | -h<hardfile>}]\n"
    "   f1 - Исходный файл субтитров\n"
    "   f2 - Исправленный файл субтитров\n"
    "   -t    - сдвинуть время на указанный интервал\n"
    "   z     - знак '+' или '-', для сдвига времени вперед или назад\n"
    "   h     - часы\n"
    "   mm    - минуты\n"
    "   ss    - секунды\n"
    "   tt    - сотые доли секунды\n"
    "   -f    - сдвинуть время (вперёд или назад) на продолжительность\n"
    "           указанного avi-файла\n"
    "   <avi> - имя AVI-файла, на продолжительность которого сдвигать время\n"
    "   -ra:b - пересчитать время с частоты кадров a на частоту b,\n"
    "           например -r25:23.976; частота - число (25, 23.976, 29.97)\n"
    "           или дробь (24000/1001)\n"
    "   -a<образец> - выровнять время по правильно синхронизированному образцу:\n"
    "           файлу субтитров или фильму (его субтитрам, а без них - речи)\n";

const char* const usage_part_two =
    "   -s    - \"плавный\" сдвиг по таблице\n"
    "   <softfile> - имя текстового файла со строками (от 1 до 50) такого вида:\n"
    "     h:mm:ss.tt - h.mm.ss.tt\n"
    "     задающими сдвиг времени (было - стало) в разных точках;\n"
    "     между точками время сдвигается плавно (линейная аппроксимация)\n"
    "     в пределах между двумя точками. Интервалы \"начало - первая точка\" и\n"
    "     \"последняя точка - конец\" также обрабатываются.\n"
    "   -h    - \"жёсткий\" сдвиг по таблице\n"
    "   <hardfile> - имя текстового файла со строками (от 1 до 50) такого вида:\n"
    "     h:mm:ss.tt - h.mm.ss.tt\n"
    "     задающими сдвиг времени (было - стало) в разных точках;\n"
    "     после каждой точки время сдвигается от исходного на разницу\n"
    "     \"стало минус было\", время до первой точки и после последней не изменяется.\n"
    " Не принимаются (ошибка, ничего не записано), чтобы опечатка не затёрла файл:\n"
    "   имя файла вида параметра (-t, -f, -s, -h, -r, -a, --help, --version, /?),\n"
    "   такой файл укажите как ./-t... (в Windows .\\-t...); нераспознанный или\n"
    "   второй параметр; в Windows запуск без параметра не из консоли;\n"
    "   входной файл без субтитров (пустой, двоичный, без [Events]);\n"
    "   выходной файл, в котором уже есть субтитры другого формата.\n"
    " Коды завершения:\n"
    "   0 - всё сделано\n"
    "   1 - ошибка\n"
    "   2 - показана эта справка\n"
    "   3 - файл записан, но сделано не всё: есть строки событий без кодов времени\n";

const char* const key_prompt =
    "-------------------------------- press any key --------------------------------";
const char* const key_prompt_blank =
    "\r                                                                               \r";

const char* const summary_names_format = "\nВходной файл '%s'\nВыходной файл '%s'\n";
const char* const summary_shift_format = "Сдвинуть время на %c%s\n";
const char* const summary_frame_rate_format = "Изменить частоту кадров с %s на %s\n";

const char* const input_open_failed_format = "Ошибка открытия файла на чтение '%s'\n";
const char* const output_open_failed_format = "Ошибка открытия файла на запись '%s'\n";
const char* const input_read_failed_format = "Ошибка чтения файла '%s'\n";
const char* const output_write_failed_format = "Ошибка записи в файл '%s'\n";
const char* const bad_time_shift_format =
    "Неверный сдвиг времени '%s': нужен вид -tzh:mm:ss.tt, например -t+0:00:05.00\n";
const char* const bad_frame_rate_format =
    "Неверные частоты кадров '%s': нужен вид -ra:b, например -r25:23.976 или -r24000/1001:25\n";
const char* const script_malformed_format =
    "Ошибка в файле '%s': неверный текст UTF-16 (непарный суррогат или нечётное число байтов)\n";
const char* const not_subtitles_format = "Файл '%s' - не файл субтитров, ничего не записано\n";
const char* const other_format_output_format =
    "Выходной файл '%s' уже есть, и в нём субтитры другого формата (%s), чем во входном (%s): он не заменён\n";
const char* const untimed_event_warning_format =
    "Предупреждение: строк событий без кодов времени, оставленных без изменений: %ld (строка %s)\n";
const char* const untimed_events_warning_format =
    "Предупреждение: строк событий без кодов времени, оставленных без изменений: %ld (строки %s)\n";

const char* const table_open_failed_format = "Ошибка открытия DIF-файла '%s'\n";
const char* const table_bad_line_format =
    "Ошибка в DIF-файле '%s', строка %d: нужен вид h:mm:ss.tt - h:mm:ss.tt\n";
const char* const table_malformed_format =
    "Ошибка в DIF-файле '%s': неверный текст UTF-16 (непарный суррогат или нечётное число байтов)\n";
const char* const table_was_decreases_format =
    "Ошибка в DIF-файле '%s', строка %d: время \"было\" меньше, чем в строке выше\n";
const char* const table_lines_ignored_format =
    "Предупреждение: в DIF-файле '%s' больше 50 строк, строки после 50-й не прочитаны\n";
const char* const hard_table_title = "Используемые сдвиги (жёсткие):\n";
const char* const soft_table_title = "Используемые сдвиги (плавные):\n";

const char* const input_like_option_format =
    "Неверное имя входного файла '%s': это параметр, а параметр пишется после имён двух файлов\n";
const char* const output_like_option_format =
    "Неверное имя выходного файла '%s': это параметр; не пропущено ли имя выходного файла?\n";
const char* const name_apart_from_options_format = "Файл с таким именем укажите так: '%s'\n";
const char* const unknown_option_format =
    "Неизвестный параметр '%s': нужен один из -t, -f, -s, -h, -r, -a (справка: vaxlim без аргументов)\n";
const char* const extra_arguments_format =
    "Лишние аргументы %s: после имён двух файлов пишется не больше одного параметра\n";
const char* const outside_console_text =
    "Vaxlim запущен не из консоли (на него перетащили файлы?): ничего не записано.\n"
    "Откройте командную строку и запустите в ней: vaxlim <f1> <f2> [параметр]\n";
const char* const one_point_hard_table_warning =
    "Предупреждение: жёсткий сдвиг по одной точке ничего не меняет; вторая точка задаёт конец сдвига\n";
const char* const clamped_events_warning_format =
    "Предупреждение: событий, время которых остановлено на нуле или на наибольшем времени формата: %ld, "
    "из них стали нулевой длины: %ld\n";

const char* const align_by_subtitles_format = "Выровнять время по файлу субтитров '%s'\n";
const char* const align_by_track_format = "Выровнять время по субтитрам видеофайла '%s'\n";
const char* const align_by_speech_format = "Выровнять время по речи в видеофайле '%s' (найдено отрезков речи: %ld)\n";
const char* const alignment_table_title = "Найденные сдвиги (жёсткие):\n";
const char* const alignment_fit_format = "Совпадение: %d%% строк входного файла перекрываются строками образца\n";
const char* const alignment_refused_format = "Не удалось выровнять время по '%s', ничего не записано\n";
const char* const reference_unread_format = "Ошибка чтения образца '%s'\n";
const char* const reason_too_few_lines_format = "Причина: во входном файле или в образце меньше %d событий\n";
const char* const reason_poor_fit_format =
    "Причина: образец слишком мало совпадает с входным файлом (совпадение %d%%, нужно не меньше %d%% "
    "и больше, чем у случайного)\n";
const char* const reason_poor_speech_fit_format =
    "Причина: речь фильма слишком мало совпадает с входным файлом (начинаются вместе с речью %d%% строк, "
    "случайно - %d%%, нужно на %d пунктов больше)\n";
const char* const reason_too_many_breaks_format = "Причина: найдено больше %d разрывов\n";

const char* const avi_open_failed_format = "Ошибка открытия AVI-файла '%s'\n";
const char* const avi_only_build_text = "Эта сборка читает только AVI-файлы\n";

// The line after an open, read or write error that says why.
const char* const reason_missing_text = "Причина: нет такого файла или папки\n";
const char* const reason_no_permission_text = "Причина: нет прав доступа\n";
const char* const reason_folder_text = "Причина: это папка, а не файл\n";
const char* const reason_disk_full_text = "Причина: на диске нет места\n";
const char* const reason_read_only_text = "Причина: файл только для чтения\n";
const char* const reason_held_open_text = "Причина: файл открыт другой программой\n";
const char* const reason_system_format = "Причина: %s\n";
const char* const reason_not_video_text = "Причина: это не видеофайл\n";
const char* const reason_no_video_stream_text = "Причина: в видеофайле нет видеопотока\n";
const char* const reason_damaged_video_text = "Причина: заголовки видеофайла повреждены или неполны\n";
const char* const reason_timed_out_text =
    "Причина: система не прочла заголовки видеофайла за 20 секунд (файл, возможно, скачан не полностью)\n";
const char* const reason_no_subtitle_track_text = "Причина: в видеофайле нет текстовых субтитров\n";
const char* const reason_platform_shows_no_track_text =
    "Причина: система не показывает субтитров этого видеофайла (их нет или она не умеет их читать)\n";
const char* const reason_no_audio_text = "Причина: в файле нет звука\n";
const char* const reason_damaged_media_text = "Причина: файл повреждён или неполон\n";
const char* const reason_library_missing_format = "Причина: не установлена библиотека %s (apt-get install %s)\n";
const char* const reason_no_media_reader_text = "Причина: эта сборка не читает видеофайлы, кроме AVI\n";
const char* const reason_speech_failed_text = "Причина: не удалось найти речь в звуке файла\n";
const char* const reason_video_library_missing_format =
    "Причина: не загружается библиотека, которая читает видеофайлы; установите пакет %s\n";
const char* const reason_empty_text = "Причина: файл пуст\n";
const char* const reason_binary_text = "Причина: в начале файла нулевые или управляющие байты, это не текст\n";
const char* const reason_no_subtitle_format_text =
    "Причина: нет ни разделов SSA/ASS ([Events]), ни субтитров SubRip, ни заголовка WEBVTT\n";
const char* const reason_no_events_text = "Причина: в нём нет раздела [Events]\n";
const char* const reason_utf32_text = "Причина: текст в кодировке UTF-32, её программа не читает\n";
const char* const reason_unknown_format_text = "Причина: это не видеофайл или система не знает его формата\n";
